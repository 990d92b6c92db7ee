#include "ui/fonts.h"

#include "platform/process/stderr_line.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QFont named(const QStringList& families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// DejaVu Sans keeps Tahoma's 14 px line at 12 px, so six lines fit the box.
QFont tahoma(int pixelSize, bool bold)
{
    return named({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                  QStringLiteral("Noto Sans CJK KR"), QStringLiteral("NanumGothic")},
                 pixelSize, bold);
}

QFont verdana(int pixelSize)
{
    return named({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                  QStringLiteral("Noto Sans CJK KR")},
                 pixelSize, false);
}

void sayWhenNoFontHoldsHangul()
{
    if (QFontDatabase::families(QFontDatabase::Korean).isEmpty())
        sayOnStderr("no installed font holds Hangul, so every Korean text shows as boxes; "
                    "install fonts-noto-cjk.");
}

#include "ui/fonts.h"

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

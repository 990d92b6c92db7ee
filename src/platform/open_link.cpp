#include "platform/open_link.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> current;
    return current;
}

} // namespace

void openLink(const QString& address)
{
    if (opener())
        opener()(address);
    else
        QDesktopServices::openUrl(QUrl(address)); // returns at once; the outcome is not ours
}

void setLinkOpener(std::function<void(const QString&)> replacement)
{
    opener() = std::move(replacement);
}

#include "platform/desktop/open_link.h"

#include "platform/desktop/desktop_open.h"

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
        openWithDesktop(address);
}

void setLinkOpener(std::function<void(const QString&)> replacement)
{
    opener() = std::move(replacement);
}

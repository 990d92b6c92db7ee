// Hands a web address to the desktop's "open" action and forgets it.
#pragma once

#include <QString>
#include <functional>

void openLink(const QString& address);

// Tests see the addresses instead of starting a browser; an empty function restores
// the desktop's action.
void setLinkOpener(std::function<void(const QString&)> opener);

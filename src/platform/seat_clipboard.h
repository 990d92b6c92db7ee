// The desktop seat's selection beside the toolkit's clipboard. Under XWayland,
// sway and KWin hand our X clipboard to Wayland programs only while one of our
// windows has the focus, so a quick copy from the tray would never reach them.
#pragma once

#include <QString>
#include <optional>

// Offers `text` as the seat's selection where the desktop lets a program without
// the focus do so. Never blocks; where it cannot be done, nothing happens.
void offerSeatSelection(const QString& text);

// The text last offered, while it is still the seat's selection.
std::optional<QString> ownSeatSelection();

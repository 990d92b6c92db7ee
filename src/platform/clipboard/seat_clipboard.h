// The desktop seat's selection beside the toolkit's clipboard. Under XWayland,
// sway and KWin hand our X clipboard to Wayland programs only while one of our
// windows has the focus, so a quick copy from the tray would never reach them.
// The build picks one definition: seat_clipboard_none.cpp without a seat clipboard
// (Windows, or Linux built without Wayland), else wayland/seat_clipboard_loader.cpp,
// which forwards to the module built from seat_clipboard_data_control.cpp.
#pragma once

#include <QString>
#include <optional>

// Starts asking the compositor how the seat takes a selection, so that the
// answer is there by the first copy. Never blocks.
void prepareSeatSelection();

// Offers `text` as the seat's selection where the desktop lets a program without
// the focus do so. True when the seat takes it alone: the compositor then hands
// it to X programs itself, and the toolkit's clipboard must keep out of the way.
// Never blocks; where it cannot be done, nothing happens and the answer is false.
bool offerSeatSelection(const QString& text);

// The text last offered, while it is still the seat's selection.
std::optional<QString> ownSeatSelection();

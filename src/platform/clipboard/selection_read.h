// Reads of the clipboard's, the selection's and a drop's text whose wait for the
// other program is bounded, where the toolkit's own read can wait long on one that
// never answers (Qt's X11 clipboard asks three times and waits 5 s each, and a
// drop asks twice).
#pragma once

#include <QClipboard>
#include <QString>
#include <optional>

// False when the toolkit's own read serves here. Otherwise true, with `text` the
// text held (empty when there is none), or nullopt and `error` when the owner
// did not answer in time or the display could not be asked.
bool readSelectionBounded(QClipboard::Mode mode, std::optional<QString>& text, QString& error);

// Follows drags from other programs from now on, so that their drops can be read
// by readDropBounded; call once the application exists.
void watchDrops();

// As readSelectionBounded, for the drop that is being delivered.
bool readDropBounded(std::optional<QString>& text, QString& error);

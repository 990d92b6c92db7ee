// A read of the clipboard's or the selection's text whose wait for the owner is
// bounded, where the toolkit's own read can wait long on an owner that never
// answers (Qt's X11 clipboard asks three times and waits 5 s each).
#pragma once

#include <QClipboard>
#include <QString>
#include <optional>

// False when the toolkit's own read serves here. Otherwise true, with `text` the
// text held (empty when there is none), or nullopt and `error` when the owner
// did not answer in time or the display could not be asked.
bool readSelectionBounded(QClipboard::Mode mode, std::optional<QString>& text, QString& error);

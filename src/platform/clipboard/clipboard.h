// Every clipboard access of the program goes through here: plain Unicode text on
// the CLIPBOARD selection. A failure reaches the application's error report.
#pragma once

#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

class ClipboardBackend
{
public:
    virtual ~ClipboardBackend() = default;
    // On failure returns false and sets `error` to the platform's reason.
    virtual bool setText(const QString& text, QString& error) = 0;
    // The text held, empty when the clipboard holds none; nullopt and `error` on failure.
    virtual std::optional<QString> text(QString& error) = 0;
};

// Replaces the clipboard's content; false when the platform refused it.
bool writeClipboardText(const QString& text);
// The clipboard's text (empty without text); nullopt when it could not be read.
std::optional<QString> readClipboardText();
// The text of the data the toolkit hands to a paste (paste keys, middle click): the
// clipboard's and the selection's own are read as readClipboardText reads, since
// the toolkit's read of them can wait long; nullopt when that read failed.
std::optional<QString> readPastedText(const QMimeData* source);
// The text of a drop from another program, asked of its source as a paste asks the
// clipboard's owner, with the same bound; nullopt when the source did not answer.
std::optional<QString> readDroppedText(const QMimeData* source);

// Tests swap in their own backend; passing nullptr restores the system clipboard.
void setClipboardBackend(std::unique_ptr<ClipboardBackend> backend);

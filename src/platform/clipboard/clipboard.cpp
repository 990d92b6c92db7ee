#include "platform/clipboard/clipboard.h"

#include "platform/clipboard/clipboard_ownership.h"
#include "platform/clipboard/seat_clipboard.h"
#include "platform/clipboard/selection_read.h"
#include "platform/window/error_report.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

std::optional<QString> systemText(QClipboard::Mode mode, QString& error)
{
    std::optional<QString> text;
    if (readSelectionBounded(mode, text, error))
        return text;
    return QGuiApplication::clipboard()->text(mode);
}

class SystemClipboard : public ClipboardBackend
{
public:
    bool setText(const QString& text, QString& error) override
    {
        if (offerSeatSelection(text))
            return true;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // While the toolkit still serves our last data, that data takes the new text and
        // the clipboard is taken anew for it. Pastes are answered from the event loop,
        // so none can see the old text under the new ownership.
        if (held && clipboard->ownsClipboard() && renewClipboardOwnership()) {
            held->setText(text);
        } else if (!takeClipboard(clipboard, text, error)) {
            return false;
        }
        return true;
    }

    std::optional<QString> text(QString& error) override
    {
        // Ours on the seat: asking the toolkit would wait for ourselves to answer.
        if (std::optional<QString> own = ownSeatSelection())
            return own;
        return systemText(QClipboard::Clipboard, error);
    }

private:
    bool takeClipboard(QClipboard* clipboard, const QString& text, QString& error)
    {
        auto* data = new QMimeData;
        data->setText(text);
        held = data; // the toolkit's from here on, and gone when another program takes over
        clipboard->setMimeData(data, QClipboard::Clipboard);
        // On X11 the clipboard is a selection the program must own to serve it;
        // Qt reports a refused ownership only through ownsClipboard().
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            !clipboard->ownsClipboard()) {
            error = QStringLiteral("The X server did not hand the clipboard over.");
            return false;
        }
        rememberClipboardOwner();
        return true;
    }

    QPointer<QMimeData> held;
};

std::unique_ptr<ClipboardBackend>& backend()
{
    static std::unique_ptr<ClipboardBackend> current = std::make_unique<SystemClipboard>();
    return current;
}

void reportClipboardFailure(const QString& error)
{
    reportPlatformError(QStringLiteral("Cannot open clipboard: %1").arg(error));
}

// A NUL ends the text, as on the Windows clipboard.
std::optional<QString> upToNul(std::optional<QString> text)
{
    if (const qsizetype nul = text ? text->indexOf(QChar(0)) : -1; nul >= 0)
        text->truncate(nul);
    return text;
}

QString textOf(const QMimeData* source)
{
    return source->hasText() ? source->text() : QString();
}

template <typename Read> std::optional<QString> reportingFailure(Read read)
{
    QString error;
    std::optional<QString> text = read(error);
    if (!text)
        reportClipboardFailure(error);
    return upToNul(std::move(text));
}

} // namespace

bool writeClipboardText(const QString& text)
{
    QString error;
    if (backend()->setText(text, error))
        return true;
    reportClipboardFailure(error);
    return false;
}

std::optional<QString> readClipboardText()
{
    return reportingFailure([](QString& error) { return backend()->text(error); });
}

std::optional<QString> readPastedText(const QMimeData* source)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (source == clipboard->mimeData(QClipboard::Clipboard))
        return readClipboardText();
    if (clipboard->supportsSelection() && source == clipboard->mimeData(QClipboard::Selection))
        return reportingFailure(
            [](QString& error) { return systemText(QClipboard::Selection, error); });
    return upToNul(textOf(source));
}

std::optional<QString> readDroppedText(const QMimeData* source)
{
    std::optional<QString> text;
    QString error;
    if (!readDropBounded(text, error))
        text = textOf(source);
    return upToNul(std::move(text));
}

void setClipboardBackend(std::unique_ptr<ClipboardBackend> replacement)
{
    backend() = replacement ? std::move(replacement) : std::make_unique<SystemClipboard>();
}

#include "ui/input_box.h"

#include "platform/clipboard.h"
#include "platform/selection_read.h"
#include "ui/qt_text.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {

// Model text as the document takes it: a break becomes one block separator, and the
// two frame markers, which the document would turn into breaks, stay visible as such.
QString toDocumentText(std::u16string_view modelText)
{
    QString text = toQString(modelText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    text.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    return text;
}

bool insertsText(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->text().isEmpty() ||
        ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)))
        return false;
    for (QChar c : event->text()) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace

InputBox::InputBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    // Every edit lays the caret's whole line out again; shaping only the scripts that
    // need it (Arabic and the like) halves that time. Only the strategy is set here,
    // so the box still takes the window's families and size.
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    setFont(unshaped);
    setBackground(palette().color(QPalette::Active, QPalette::Base));
    watchDrops();
}

std::u16string InputBox::modelText() const
{
    // Read block by block: toPlainText() would turn no-break spaces into spaces.
    std::u16string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text.append(input_text::kLineBreak);
        text.append(toU16(block.text()));
    }
    return text;
}

input_text::Selection InputBox::modelSelection() const
{
    const QTextCursor cursor = textCursor();
    return {modelPosition(cursor.selectionStart()), modelPosition(cursor.selectionEnd())};
}

void InputBox::replaceModelRange(const input_text::Replacement& replacement)
{
    QTextCursor cursor(document());
    cursor.setPosition(documentPosition(replacement.start));
    cursor.setPosition(documentPosition(replacement.start + replacement.length),
                       QTextCursor::KeepAnchor);
    // Switching undo off and on again empties the undo history, as a replacement
    // that is not to be undone must.
    document()->setUndoRedoEnabled(false);
    cursor.insertText(toDocumentText(replacement.text));
    document()->setUndoRedoEnabled(true);
}

void InputBox::setModelCaret(std::size_t position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(documentPosition(position));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void InputBox::setBackground(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    // The selection stays while another control has the focus, but is not shown.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colour);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

void InputBox::handOverKeys(QList<QKeyCombination> keys)
{
    handedOverKeys = std::move(keys);
}

bool InputBox::event(QEvent* event)
{
    // The editor claims its copy and paste keys before any shortcut sees them;
    // leaving the claim unanswered lets the window's commands take them.
    if (event->type() == QEvent::ShortcutOverride &&
        handedOverKeys.contains(static_cast<QKeyEvent*>(event)->keyCombination())) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void InputBox::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::PopupFocusReason);
    emit contextMenuWanted(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint())
                                                                          : event->globalPos());
}

void InputBox::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->matches(QKeySequence::InsertParagraphSeparator) ||
                           event->matches(QKeySequence::InsertLineSeparator);
    const std::u16string typed = lineBreak            ? std::u16string(input_text::kLineBreak)
                                 : insertsText(event) ? toU16(event->text())
                                                      : std::u16string();
    // Shift+Enter would make a soft break inside the line; here every break is a line's end.
    if (!typed.empty() && (fitReplacingSelection(typed).size() < typed.size() ||
                           event->matches(QKeySequence::InsertLineSeparator))) {
        insertFitted(typed);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The commit goes in as every other text does, fitted and with the frame markers
// shown as such; the composing text stays the input method's. Qt reports each
// change of the composing text as a change of the box, which it is not: only a
// commit, or the selection that composing replaces, changes the text, and once.
void InputBox::inputMethodEvent(QInputMethodEvent* event)
{
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(toDocumentText(fitReplacingSelection(toU16(event->commitString()))),
                           event->replacementStart(), event->replacementLength());
    const QString before = document()->toRawText();
    {
        const QSignalBlocker oneChangeNotice(this);
        QPlainTextEdit::inputMethodEvent(&fitted);
    }
    if (!fitted.commitString().isEmpty() || document()->toRawText() != before)
        emit textChanged();
}

// By its types alone: the editor would read a drag's text at every move over the box.
bool InputBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void InputBox::insertFromMimeData(const QMimeData* source)
{
    if (const std::optional<QString> text = readPastedText(source); text && !text->isEmpty())
        insertFitted(toU16(*text));
}

// The text of a drag from another program is read once, as a paste is, and the
// drop goes on with that text: the editor's own read would wait long on a source
// that does not answer.
void InputBox::dropEvent(QDropEvent* event)
{
    if (event->source()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QMimeData read;
    read.setText(readDroppedText(event->mimeData()).value_or(QString()));
    QDropEvent bounded(event->position(), event->possibleActions(), &read, event->buttons(),
                       event->modifiers());
    bounded.setDropAction(event->dropAction());
    QPlainTextEdit::dropEvent(&bounded);
    event->setDropAction(bounded.dropAction());
    event->setAccepted(bounded.isAccepted());
}

void InputBox::insertFitted(std::u16string_view text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(toDocumentText(fitReplacingSelection(text)));
    setTextCursor(cursor);
    ensureCursorVisible();
}

std::u16string InputBox::fitReplacingSelection(std::u16string_view text) const
{
    const std::size_t room = input_text::roomReplacingSelection(
        std::size_t(document()->characterCount() - 1 + document()->blockCount() - 1),
        modelSelection());
    return input_text::fitInsertion(text, room);
}

int InputBox::documentPosition(std::size_t modelPosition) const
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const std::size_t start = std::size_t(block.position() + block.blockNumber());
        const std::size_t length = std::size_t(block.length() - 1);
        if (modelPosition <= start + length || !block.next().isValid())
            return block.position() +
                   int(std::min(modelPosition - std::min(modelPosition, start), length));
    }
    return 0;
}

std::size_t InputBox::modelPosition(int documentPosition) const
{
    return std::size_t(documentPosition + document()->findBlock(documentPosition).blockNumber());
}

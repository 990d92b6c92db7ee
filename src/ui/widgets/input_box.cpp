#include "ui/widgets/input_box.h"

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/selection_read.h"
#include "platform/qt_text.h"
#include "platform/qt_workarounds/text_layout_cache.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>
#include <ranges>

namespace {

bool isFrameMarker(char16_t unit)
{
    return unit == 0xFDD0 || unit == 0xFDD1;
}

// Model text as the document takes it: a break becomes one block separator, and the
// two frame markers stay visible as such.
QString toDocumentText(std::u16string_view modelText)
{
    QString text = toQString(modelText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::replace_if(
        text.begin(), text.end(), [](QChar c) { return isFrameMarker(c.unicode()); },
        QChar::ReplacementCharacter);
    return text;
}

struct Unchanged
{
    qsizetype head;
    qsizetype tail;
};

// What a replacement of `before` by `after` leaves as it was at either end, never
// ending inside a surrogate pair. The document then changes only in between: Qt
// lays out again only the block that changed, and a screen reader hears of the
// inserted text rather than of the whole line written anew.
Unchanged unchangedEnds(QStringView before, QStringView after)
{
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < most && before[head] == after[head])
        ++head;
    if (head > 0 && before[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < most - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;
    return {head, tail};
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
    connect(document(), &QTextDocument::contentsChange, this, &InputBox::followChange);
}

input_text::Selection InputBox::modelSelection() const
{
    const QTextCursor cursor = textCursor();
    return {modelPosition(cursor.selectionStart()), modelPosition(cursor.selectionEnd())};
}

void InputBox::replaceModelRange(const input_text::Replacement& replacement)
{
    const int start = documentPosition(replacement.start);
    const int end = documentPosition(replacement.start + replacement.length);
    const std::size_t modelStart = modelPosition(start);
    const QString before = toDocumentText(
        std::u16string_view(keptText).substr(modelStart, modelPosition(end) - modelStart));
    const QString text = toDocumentText(replacement.text);
    const Unchanged same = unchangedEnds(before, text);

    // Switching undo off and on again empties the undo history, as a replacement
    // that is not to be undone must.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(start + int(same.head));
    cursor.setPosition(end - int(same.tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.sliced(same.head, text.size() - same.head - same.tail));
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

// An insertion at the caret has moved the editor's cursor behind the inserted text
// already; setting it there again would measure and report the caret twice more.
void InputBox::setModelCaret(std::size_t position)
{
    const int caret = documentPosition(position);
    if (QTextCursor cursor = textCursor(); cursor.position() != caret || cursor.hasSelection()) {
        cursor.setPosition(caret);
        setTextCursor(cursor);
    }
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
    const std::u16string before = keptText;
    {
        const QSignalBlocker oneChangeNotice(this);
        QPlainTextEdit::inputMethodEvent(&fitted);
    }
    if (!fitted.commitString().isEmpty() || keptText != before)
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
    const std::size_t room = input_text::roomReplacingSelection(keptText.size(), modelSelection());
    return input_text::fitInsertion(text, room);
}

void InputBox::followChange(int position, int removed, int added)
{
    const Change change = withinBothTexts(position, removed, added);
    followText(change);
    followLineStarts(change);
}

// Qt may report a change larger than it was (the whole text for setPlainText), never
// a smaller one, and may count the document's closing separator, which is no text,
// or report a clearing in two steps that each hold half of it. The change is taken
// to reach only as far as both texts do, and to leave equally long ends behind it.
InputBox::Change InputBox::withinBothTexts(int position, int removed, int added) const
{
    const int oldLength = int(keptText.size() - (lineStarts.size() - 1));
    const int newLength = document()->characterCount() - 1;
    const int start = std::min({position, oldLength, newLength});
    const int oldBehind = oldLength - std::min(start + removed, oldLength);
    const int newBehind = newLength - std::min(start + added, newLength);
    const int behind = std::min(oldBehind, newBehind);
    return {start, oldLength - behind - start, newLength - behind - start};
}

// Replaces the model's range of what the change removed, found by the line starts
// from before it, with what the document holds there now, read unit by unit: a
// change is mostly a few units, and the document's text on either side is long.
void InputBox::followText(const Change& change)
{
    std::u16string added;
    for (int position = change.position; position < change.position + change.added; ++position) {
        const QChar unit = document()->characterAt(position);
        if (unit == QChar::ParagraphSeparator)
            added.append(input_text::kLineBreak);
        else
            added.push_back(unit.unicode());
    }
    const std::size_t start = modelPosition(change.position);
    keptText.replace(start, modelPosition(change.position + change.removed) - start, added);
}

// Lines that start up to the change keep their starts, and those that start behind
// what it removed move by its size; the ones in between are the document's now. The
// list is changed in place: most changes add and remove no line.
void InputBox::followLineStarts(const Change& change)
{
    const auto [position, removed, added] = change;
    const auto first = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    const auto behind = std::upper_bound(first, lineStarts.end(), position + removed);
    std::vector<int> between;
    QTextBlock block = document()->findBlock(position);
    keepShapes(block);
    for (block = block.next(); block.isValid() && block.position() <= position + added;
         block = block.next()) {
        keepShapes(block);
        between.push_back(block.position());
    }
    const auto moved =
        lineStarts.insert(lineStarts.erase(first, behind), between.begin(), between.end()) +
        std::ptrdiff_t(between.size());
    for (auto start = moved; start != lineStarts.end(); ++start)
        *start += added - removed;
}

int InputBox::documentPosition(std::size_t modelPosition) const
{
    // The last line whose model start (its start plus one unit for each line before
    // it) is not behind the position; inside a CR LF the position is its line's end.
    const auto lines = std::views::iota(std::size_t(1), lineStarts.size());
    const std::size_t line = *std::ranges::partition_point(lines, [&](std::size_t i) {
        return std::size_t(lineStarts[i]) + i <= modelPosition;
    }) - 1;
    const int start = lineStarts[line];
    const int end =
        line + 1 < lineStarts.size() ? lineStarts[line + 1] - 1 : document()->characterCount() - 1;
    return start + int(std::min(modelPosition - std::min(modelPosition, std::size_t(start) + line),
                                std::size_t(end - start)));
}

std::size_t InputBox::modelPosition(int documentPosition) const
{
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), documentPosition);
    return std::size_t(documentPosition) + std::size_t(line - lineStarts.begin() - 1);
}

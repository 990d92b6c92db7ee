// The input box, the one insertion rule and the auto-copy.
#include "core/input_text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/qt_text.h"
#include "ui/controls.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"

#include <QToolButton>

// Typing in the box reaches the clipboard through this connection: textChanged runs Memo1Change,
// which copies the whole text.
void TfrmZinpod::createInputBox()
{
    Memo1 = named(new InputBox(this), "Memo1");
    Memo1->setGeometry(31, 41, 431, 86);
    Memo1->setAccessibleName(QStringLiteral("입력상자"));
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TfrmZinpod::Memo1Change);
}

// One replacement, reported as one change of the box, then the caret.
void TfrmZinpod::applyEdit(const input_text::Edit& edit)
{
    if (edit.changed) {
        {
            // While this guard lives, the box emits no textChanged, so Memo1Change stays out and
            // copyWhole below makes the single copy. The inner braces end the block before the
            // caret moves.
            const QSignalBlocker oneChangeNotice(Memo1);
            Memo1->replaceModelRange(edit.replacement);
        }
        copyWhole(Memo1->modelText());
    }
    // Runs for unchanged edits too, since the caret may still have to move.
    Memo1->setModelCaret(edit.caret);
}

void TfrmZinpod::InsertAtCaret(std::u16string_view text)
{
    applyEdit(input_text::insertAtCaret(Memo1->modelText(), Memo1->modelSelection(), text));
    // A click on a button or list can take the focus; handing it back lets the user type on.
    Memo1->setFocus(Qt::OtherFocusReason);
}

void TfrmZinpod::InsertButtonCaption(QObject* sender)
{
    if (auto* button = qobject_cast<QToolButton*>(sender))
        InsertAtCaret(toU16(button->text()));
}

void TfrmZinpod::sbtnA1Click(QObject* sender)
{
    InsertButtonCaption(sender);
}

void TfrmZinpod::Memo1Change()
{
    copyWhole(Memo1->modelText());
}

void TfrmZinpod::copyWhole(const std::u16string& text)
{
    // Blank text leaves the clipboard alone, so emptying the box keeps the last copy available for
    // pasting.
    if (!input_text::isBlank(text))
        writeClipboardText(toQString(text));
}

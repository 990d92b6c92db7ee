// The box's own menu: copy and paste with a colour flash, emptying, and the two
// window options.
#include "core/input_text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/qt_text.h"
#include "platform/window/stay_on_top.h"
#include "ui/controls.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"

#include <QApplication>
#include <QMenu>
#include <QThread>

namespace {

const QColor kCopyFlash(255, 254, 150);
const QColor kPasteFlash(227, 255, 255);

} // namespace

void TfrmZinpod::createBoxMenu()
{
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");

    QAction* copy = menuItem(PopupMenu1, "pmCopyNow", QStringLiteral("복사"));
    menuSeparator(PopupMenu1, "N5");
    QAction* empty = menuItem(PopupMenu1, "pmEmptyMemo", QStringLiteral("비우기"));
    empty->setIcon(QIcon(QStringLiteral(":/assets/broom.png")));
    menuSeparator(PopupMenu1, "N1");
    pmTransparently = menuItem(PopupMenu1, "pmTransparently", QStringLiteral("반투명하게"));
    pmAlwaysOnTop = menuItem(PopupMenu1, "pmAlwaysOnTop", QStringLiteral("맨 위로"));
    menuSeparator(PopupMenu1, "N8");
    QAction* paste = menuItem(PopupMenu1, "pmPaste", QStringLiteral("붙여넣기"));

    // Ctrl+C and Ctrl+V belong to these commands while the box has the focus.
    const QKeyCombination copyKey(Qt::ControlModifier, Qt::Key_C);
    const QKeyCombination pasteKey(Qt::ControlModifier, Qt::Key_V);
    copy->setShortcut(copyKey);
    paste->setShortcut(pasteKey);
    for (QAction* command : {copy, paste}) {
        command->setShortcutContext(Qt::WidgetShortcut);
        Memo1->addAction(command);
    }
    Memo1->handOverKeys({copyKey, pasteKey});
    for (QAction* option : {pmTransparently, pmAlwaysOnTop})
        option->setCheckable(true);

    connect(copy, &QAction::triggered, this, &TfrmZinpod::pmCopyNowClick);
    connect(empty, &QAction::triggered, this, &TfrmZinpod::pmEmptyMemoClick);
    connect(pmTransparently, &QAction::triggered, this, &TfrmZinpod::pmTransparentlyClick);
    connect(pmAlwaysOnTop, &QAction::triggered, this, &TfrmZinpod::pmAlwaysOnTopClick);
    connect(paste, &QAction::triggered, this, &TfrmZinpod::pmPasteClick);
    connect(Memo1, &InputBox::contextMenuWanted, this, &TfrmZinpod::openBoxMenu);
}

void TfrmZinpod::openBoxMenu(const QPoint& at)
{
    PopupMenu1->popup(at);
}

// No timer: events are handled around two short waits, so clicks and keys that
// arrive meanwhile run inside the flash, and the last colour set is always the normal one.
void TfrmZinpod::flash(const QColor& colour)
{
    Memo1->setBackground(colour);
    QApplication::processEvents();
    QThread::msleep(120);
    QApplication::processEvents();
    Memo1->setBackground(QApplication::palette().color(QPalette::Active, QPalette::Base));
    QThread::msleep(120);
    QApplication::processEvents();
}

void TfrmZinpod::pmCopyNowClick()
{
    const std::u16string& text = Memo1->modelText();
    if (!input_text::isBlank(text) && !writeClipboardText(toQString(text)))
        return;
    flash(kCopyFlash);
}

void TfrmZinpod::pmPasteClick()
{
    const std::optional<QString> text = readClipboardText();
    if (!text)
        return;
    InsertAtCaret(toU16(*text));
    flash(kPasteFlash);
}

void TfrmZinpod::pmEmptyMemoClick()
{
    Memo1->clear();
}

void TfrmZinpod::Image1Click()
{
    pmEmptyMemoClick();
}

void TfrmZinpod::pmTransparentlyClick()
{
    setWindowOpacity(pmTransparently->isChecked() ? 190 / 255.0 : 1.0);
}

// Switched on the existing window, which keeps its id: no hiding, no re-creation.
void TfrmZinpod::pmAlwaysOnTopClick()
{
    setStaysOnTop(this, pmAlwaysOnTop->isChecked(), isVisible());
}

// Life in the tray: the icon, what its menu's items do, the quick copies, opening
// and hiding the window, quitting and the end of the session.
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/case_mapping.h"
#include "platform/qt_text.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/app_icon.h"
#include "platform/window/user_minimise_watch.h"
#include "ui/controls.h"
#include "ui/handler_table.h"
#include "ui/muZinpod.h"
#include "ui/tray_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopedValueRollback>

namespace {

using Handler = void (TfrmZinpod::*)();
using ItemHandler = void (TfrmZinpod::*)(QObject*);

constexpr HandlerTable<Handler, 5> kSiteHandlers{{
    {"pmGIFEmoticons", &TfrmZinpod::pmGIFEmoticonsClick},
    {"pmPandadog", &TfrmZinpod::pmPandadogClick},
    {"pmOnion", &TfrmZinpod::pmOnionClick},
    {"pmRabbit", &TfrmZinpod::pmRabbitClick},
    {"pmYojo", &TfrmZinpod::pmYojoClick},
}};
static_assert(namesEachInOrder(kSiteHandlers, quick_copy::kSiteItems),
              "kSiteHandlers must name the site items in the menu's order");

constexpr HandlerTable<ItemHandler, 7> kQuickCopyHandlers{{
    {"pmLatinLower", &TfrmZinpod::LatinLowerItemClick},
    {"pmLatinUpper", &TfrmZinpod::LatinUpperItemClick},
    {"pmEmoticonsOne", &TfrmZinpod::SimpleEmoticonItemClick},
    {"pmEmoticonsTwo", &TfrmZinpod::DescEmoticonItemClick},
    {"pmArrows", &TfrmZinpod::ArrowItemClick},
    {"pmNumbers", &TfrmZinpod::NumberItemClick},
    {"pmSpecial", &TfrmZinpod::SpecialItemClick},
}};
static_assert(namesEachInOrder(kQuickCopyHandlers, quick_copy::kSubmenus),
              "kQuickCopyHandlers must name the quick-copy submenus in the menu's order");

} // namespace

void TfrmZinpod::createTrayMenu()
{
    PopupTray = new TrayMenu(this);
    connect(PopupTray, &TrayMenu::aboutChosen, this, &TfrmZinpod::pmAboutZinpodClick);
    connect(PopupTray, &TrayMenu::siteChosen, this,
            [this](std::size_t site) { (this->*kSiteHandlers[site].second)(); });
    connect(PopupTray, &TrayMenu::quickCopyChosen, this,
            [this](std::size_t submenu, QAction* item) {
                (this->*kQuickCopyHandlers[submenu].second)(item);
            });
    connect(PopupTray, &TrayMenu::openChosen, this, &TfrmZinpod::pmOpenMainWindowClick);
    connect(PopupTray, &TrayMenu::terminateChosen, this, &TfrmZinpod::pmTerminateNowClick);
}

void TfrmZinpod::createTrayIcon()
{
    CoolTrayIcon1 = named(new CoolTrayIcon(this), "CoolTrayIcon1");
    CoolTrayIcon1->setIcon(zinpodTrayIcon());
    CoolTrayIcon1->setPopupMenu(PopupTray);
    CoolTrayIcon1->setLeftPopup(true);
    connect(CoolTrayIcon1, &CoolTrayIcon::startup, this, &TfrmZinpod::CoolTrayIcon1Startup);
    CoolTrayIcon1->finishLoading();
    connect(new UserMinimiseWatch(this), &UserMinimiseWatch::minimised, this,
            &TfrmZinpod::putBackFromMinimised, Qt::QueuedConnection);
    // A session's end reaches the program as a request to quit.
    qApp->installEventFilter(this);
}

bool TfrmZinpod::startsVisible() const
{
    return CoolTrayIcon1->showMainForm();
}

void TfrmZinpod::CoolTrayIcon1Startup(bool& showMainForm)
{
    showMainForm = false;
}

// Puts the item's one text on the clipboard; the window and the box stay as they are.
void TfrmZinpod::copyQuickCopyItem(QObject* sender)
{
    const quick_copy::Submenu* submenu = PopupTray->quickCopySubmenuOf(sender);
    if (!submenu)
        return;
    const std::optional<std::size_t> index =
        quick_copy::itemIndex(sender->objectName().toStdString(), submenu->itemPrefix.size());
    const std::vector<std::u16string_view> texts = quick_copy::itemTexts(*submenu);
    if (!index || *index == 0 || *index > texts.size())
        return;
    std::u16string text(texts[*index - 1]);
    if (quick_copy::copiesUpperCase(submenu->source))
        text = toUpperUnits(text);
    writeClipboardText(toQString(text));
}

void TfrmZinpod::LatinLowerItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::LatinUpperItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::SimpleEmoticonItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::DescEmoticonItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::ArrowItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::NumberItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::SpecialItemClick(QObject* sender)
{
    copyQuickCopyItem(sender);
}

void TfrmZinpod::pmOpenMainWindowClick()
{
    CoolTrayIcon1->ShowMainWindow();
}

// No question and nothing to save: the loop ends and takes the icon with it.
void TfrmZinpod::pmTerminateNowClick()
{
    Terminating = true;
    QCoreApplication::exit(0);
}

void TfrmZinpod::FormCloseQuery(bool& canClose)
{
    // Without a tray nothing would be left to reach a hidden window by.
    if (!Terminating && !CoolTrayIcon1->trayAvailable())
        pmTerminateNowClick();
    canClose = Terminating;
    if (!Terminating)
        CoolTrayIcon1->HideMainWindow();
}

// The end of the session is never refused: while the application handles a request
// to quit (which is how the session's end arrives) or saves the session, the window
// consents without the close query, which would refuse. Nothing outlives that
// request, so a session end that is called off leaves every later close as before.
bool TfrmZinpod::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != qApp || event->type() != QEvent::Quit || quitRequested)
        return QWidget::eventFilter(watched, event);
    const QScopedValueRollback asked(quitRequested, true);
    return QCoreApplication::sendEvent(qApp, event);
}

// The window has no minimise button, yet some window managers (openbox) offer
// minimising anyway. A minimised window would be out of reach: as closing does, it
// is hidden to the tray, and "열기" shows it normal again; without a tray it is put
// back on screen at once. Only the user's minimise counts: a window manager may hold
// a window iconic while it frames it, before anyone has seen it.
void TfrmZinpod::putBackFromMinimised()
{
    if (!isMinimized())
        return;
    if (CoolTrayIcon1->trayAvailable())
        CoolTrayIcon1->HideMainWindow();
    else
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TfrmZinpod::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    if (!quitRequested && !qApp->isSavingSession())
        FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

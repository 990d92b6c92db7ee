#include "platform/tray/tray_icon.h"

#include "core/menu_anchor.h"
#include "platform/process/display.h"
#include "platform/process/process_start.h"
#include "platform/qt_geometry.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

namespace {

// A tray started with the session may come up a moment after the program. Without
// one the window shows within a second and a half of the start: the wait ends a
// little before, counted from the start of the process, to leave time for showing it.
constexpr std::chrono::milliseconds kTrayWait{1300};
// A tray that hosts items answers at once; an item it has not taken by then counts as
// not hosted (and is shown as soon as the answer comes).
constexpr int kHostWaitMs = 1000;
// A tray that restarts (a panel that crashed, the item's bus gone while an XEmbed tray
// docks the icon) holds it again within this; only one that stays away shows the window.
constexpr int kTrayReturnMs = 1000;

CoolTrayIcon::BackendMaker& backendMaker()
{
    static CoolTrayIcon::BackendMaker maker = makeTrayBackends;
    return maker;
}

// Under XWayland the pointer Qt knows stands still while it is over a Wayland panel.
bool pointerIsCurrent()
{
    return QGuiApplication::platformName() != QLatin1String("wayland") && !onWaylandSession();
}

} // namespace

CoolTrayIcon::CoolTrayIcon(QWidget* window)
    : QObject(window), mainWindow(window), backends(backendMaker()(this)), notification(this)
{
    for (TrayBackend* backend : backends) {
        connect(backend, &TrayBackend::clicked, this, &CoolTrayIcon::onClicked);
        connect(backend, &TrayBackend::hostedChanged, this, &CoolTrayIcon::onHostedChanged);
    }
    trayReturnWait.setSingleShot(true);
    trayReturnWait.setInterval(kTrayReturnMs);
    connect(&trayReturnWait, &QTimer::timeout, this, [this] {
        if (!trayAvailable())
            ShowMainWindow();
    });
}

void CoolTrayIcon::setBackendMaker(BackendMaker maker)
{
    backendMaker() = maker ? std::move(maker) : makeTrayBackends;
}

void CoolTrayIcon::setIcon(const QIcon& icon)
{
    picture = icon;
    for (TrayBackend* backend : backends)
        backend->setIcon(icon);
}

void CoolTrayIcon::setPopupMenu(QMenu* popup)
{
    // Opened by this program at a press on the icon, with its bold default item; a
    // tray that draws menus itself gets a copy.
    menu = popup;
    for (TrayBackend* backend : backends)
        backend->setMenu(popup);
}

void CoolTrayIcon::setLeftPopup(bool on)
{
    leftPopup = on;
}

void CoolTrayIcon::finishLoading()
{
    emit startup(showsMainForm);
    for (TrayBackend* backend : backends)
        backend->start();
    waitForTray();
    if (!trayAvailable())
        showsMainForm = true;
    showInOneTray();
    loaded = true;
}

bool CoolTrayIcon::trayAvailable() const
{
    return std::ranges::any_of(backends, &TrayBackend::isHosted);
}

// A desktop may offer several trays (XFCE's panel docks XEmbed icons and hosts items
// too): the icon stands in the first that holds it, or waits in all of them for one.
void CoolTrayIcon::showInOneTray()
{
    bool held = false;
    for (TrayBackend* backend : backends) {
        backend->setVisible(!held);
        held = held || backend->isHosted();
    }
}

void CoolTrayIcon::onHostedChanged()
{
    showInOneTray();
    if (!loaded)
        return;
    // Once started, a hidden window that no tray leads to any more would be out of reach,
    // unless a tray takes the icon back in a moment.
    if (trayAvailable())
        trayReturnWait.stop();
    else if (!trayReturnWait.isActive())
        trayReturnWait.start();
}

// The bus' answers come first; an icon docked as a window then asks its tray, whose
// answer comes to the event loop.
void CoolTrayIcon::waitForTray()
{
    const QDeadlineTimer trayWait(std::max<qint64>(0, (kTrayWait - sinceProcessStart()).count()));
    const QDeadlineTimer hostWait(kHostWaitMs);
    for (TrayBackend* backend : backends)
        backend->awaitAnswer(hostWait);
    showInOneTray();
    const auto settled = [&] {
        const bool answered =
            hostWait.hasExpired() || std::ranges::none_of(backends, &TrayBackend::isAsking);
        // A tray that is there waits for every answer, lest the icon stand in two.
        if (trayWait.hasExpired())
            return answered || !trayAvailable();
        return answered && trayAvailable();
    };
    if (settled())
        return;
    QEventLoop waiting;
    const auto endWhenSettled = [&] {
        if (settled())
            waiting.quit();
    };
    for (TrayBackend* backend : backends)
        connect(backend, &TrayBackend::hostedChanged, &waiting, endWhenSettled);
    // Timers of the wait's own, which end with it: nothing of it is left to run later. One
    // that comes before its deadline starts again for the rest.
    const std::array<QDeadlineTimer, 2> waits{hostWait, trayWait};
    std::array<QTimer, 2> deadlines;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        QTimer& deadline = deadlines[i];
        const QDeadlineTimer& wait = waits[i];
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, &waiting, [&deadline, &wait, &endWhenSettled] {
            if (!wait.hasExpired())
                return deadline.start(int(wait.remainingTime()));
            endWhenSettled();
        });
        deadline.start(int(wait.remainingTime()));
    }
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
}

void CoolTrayIcon::onClicked(const TrayClick& click)
{
    // A double click runs nothing: its first press has already opened the menu.
    using Button = TrayClick::Button;
    if (click.button == Button::Right || (click.button == Button::Left && leftPopup))
        popupMenu(click);
}

void CoolTrayIcon::popupMenu(const TrayClick& click)
{
    if (!menu)
        return;
    menu_anchor::Click anchor;
    if (click.hostPoint)
        anchor.host = toPoint(*click.hostPoint);
    anchor.pointer = toPoint(QCursor::pos());
    anchor.pointerCurrent = pointerIsCurrent();
    if (click.iconRect)
        anchor.icon = toRect(*click.iconRect);
    std::vector<geometry::Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(toRect(screen->geometry()));
    menu->popup(toQPoint(menu_anchor::menuAnchor(anchor, screens)));
}

void CoolTrayIcon::ShowMainWindow()
{
    if (hiddenAt && !mainWindow->isVisible())
        mainWindow->move(*hiddenAt);
    if (mainWindow->isMinimized())
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}

// Shown again, the window stands where it was. A window manager that takes its
// frame away moves it to where the frame began (mutter), and framed anew from there it
// would stand a title bar higher at each showing. The frame's place is the native
// window's: the widget's may not know the frame yet.
void CoolTrayIcon::HideMainWindow()
{
    if (mainWindow->isVisible())
        hiddenAt = mainWindow->windowHandle()->framePosition();
    mainWindow->hide();
}

void CoolTrayIcon::ShowBalloon(const QString& title, const QString& text,
                               QSystemTrayIcon::MessageIcon kind, int timeoutSeconds)
{
    const QString shownTitle = title.left(63);
    const QString shownText = text.left(255);
    const int timeoutMs = timeoutSeconds * 1000;
    // The desktop's service keeps the tray's picture; Qt's own item would swap it.
    notification.show(shownTitle, shownText, picture, timeoutMs,
                      [this, shownTitle, shownText, kind, timeoutMs] {
                          for (TrayBackend* backend : backends)
                              backend->showMessage(shownTitle, shownText, kind, timeoutMs);
                      });
}

// One way the notification-area icon reaches a tray: an icon docked as a window
// (an X11 XEmbed tray, Windows' notification area) or an item on the session bus
// (StatusNotifierItem trays). Each system offers its own, in the order the icon
// prefers them.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>
#include <optional>
#include <vector>

class QIcon;
class QMenu;

// A press on the icon and what the tray tells of where it was.
struct TrayClick
{
    enum class Button
    {
        Left,
        Right,
        Middle,
        Double, // a double click; its first press came as Left before it
    };
    Button button;
    // Where the tray host says the click was, where it says so.
    std::optional<QPoint> hostPoint;
    // The icon's place on the screen, where the tray gives it one.
    std::optional<QRect> iconRect;
};

class TrayBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setIcon(const QIcon& icon) = 0;
    // The menu the tray may draw itself from the program's; a tray that draws none
    // leaves every menu to the program.
    virtual void setMenu(QMenu* menu) = 0;
    // Starts finding out whether a tray hosts the icon; returns at once, and
    // isAsking() holds until the answer is there (within about a second).
    virtual void start() {}
    virtual bool isAsking() const { return false; }
    // Waits for that answer, giving up at `deadline`, running nothing else meanwhile.
    virtual void awaitAnswer(QDeadlineTimer /*deadline*/) {}
    // A tray holds the icon, or will as soon as it is shown.
    virtual bool isHosted() const = 0;
    virtual void setVisible(bool visible) = 0;
    // The balloon at the icon, where this way has one of its own and the icon shows.
    virtual void showMessage(const QString& title, const QString& text,
                             QSystemTrayIcon::MessageIcon kind, int timeoutMs) = 0;

signals:
    void clicked(const TrayClick& click);
    // Sent where the backend hears of a tray that comes or goes by itself;
    // isHosted() is current whenever it is asked.
    void hostedChanged(bool hosted);
};

// This system's backends, the preferred one first, owned by `parent`.
std::vector<TrayBackend*> makeTrayBackends(QObject* parent);

// The desktop's XEmbed tray on the program's X screen, by the freedesktop System Tray
// Protocol: the owner of the _NET_SYSTEM_TRAY_S<screen> selection, followed as it goes
// (its window is destroyed) and as one comes (its MANAGER message on the root window).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <xcb/xcb.h>

class SystemTray : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit SystemTray(QObject* parent = nullptr);

    // Starts following the tray: changed() tells when one is found, comes or goes.
    void start();
    // The toolkit's connection to the X server; none on a platform without one.
    xcb_connection_t* x11() const { return connection; }
    // The tray's window; none while no tray runs (and without an X server).
    xcb_window_t window() const { return manager; }
    xcb_window_t rootWindow() const { return screen ? screen->root : xcb_window_t(XCB_NONE); }
    // The tray asks for icons with an alpha channel (its visual is 32 bits deep).
    bool wantsTranslucentIcons() const { return translucent; }
    // Asks the tray to embed `icon`, a window of this program's.
    void requestDock(xcb_window_t icon) const;

signals:
    void changed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void findTray();

    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_intern_atom_cookie_t selectionQuestion{};
    xcb_intern_atom_cookie_t opcodeQuestion{};
    xcb_intern_atom_cookie_t visualQuestion{};
    xcb_intern_atom_cookie_t managerQuestion{};
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t opcode = XCB_ATOM_NONE;
    xcb_atom_t visualProperty = XCB_ATOM_NONE;
    xcb_atom_t managerMessage = XCB_ATOM_NONE;
    xcb_window_t manager = XCB_NONE;
    bool translucent = false;
    bool following = false;
};

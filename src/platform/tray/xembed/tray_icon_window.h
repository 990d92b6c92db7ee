// The docked icon's own window: the picture drawn at the size the tray gives it, over
// the tray's background where the tray draws no alpha channel, and the presses on it.
// It is made unmapped and only ever shown inside a tray.
#pragma once

#include "platform/tray/tray_backend.h"

#include <QIcon>
#include <QPixmap>
#include <QRasterWindow>
#include <optional>
#include <xcb/xcb.h>

class TrayIconWindow : public QRasterWindow
{
    Q_OBJECT

public:
    // `translucent`: the tray takes icons with an alpha channel.
    TrayIconWindow(xcb_connection_t* server, const QIcon& icon, bool withAlphaVisual);

    void setIcon(const QIcon& icon);
    // Where the icon stands on the screen, as the X server says (the toolkit does not
    // hear of it when the tray moves the window's parent), in the toolkit's coordinates.
    std::optional<QRect> screenRect() const;
    // Once the tray shows it: an opaque tray's background goes behind the picture.
    void takeTrayBackground();

signals:
    void pressed(TrayClick::Button button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect fromDevicePixels(const QRect& rect) const;

    xcb_connection_t* connection;
    QIcon picture;
    bool translucent;
    bool inTray = false;
    QPixmap background;
};

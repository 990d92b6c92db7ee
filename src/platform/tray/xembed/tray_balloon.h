// A balloon at the docked icon, for desktops whose notification service does not
// show it: the kind's picture with the title in bold, the text below, in a rounded
// box whose arrow points at the icon, as Qt's own tray balloon looks. A click on it
// or its time-out closes it, and a closed balloon deletes itself.
#pragma once

#include "core/balloon_place.h"

#include <QBasicTimer>
#include <QSystemTrayIcon>
#include <QWidget>

class TrayBalloon : public QWidget
{
public:
    TrayBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                int shownForMs);

    // Shows it beside `icon` on the screen there, the arrow pointing at it.
    void showAt(const QRect& icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPainterPath outline() const;

    balloon_place::Placement placement{};
    QBasicTimer timeout;
    int timeoutMs;
};

// A tray of a test's own: it hosts the icon or not as the test says, records what
// the icon asks of it, and clicks when told.
#pragma once

#include "platform/tray/tray_backend.h"

#include <QStringList>

class FakeTrayBackend : public TrayBackend
{
public:
    FakeTrayBackend(QObject* parent, bool hostedAtStart)
        : TrayBackend(parent), hosted(hostedAtStart)
    {}

    bool visible = false;
    QStringList balloons; // "title|text|timeout in ms", shown while the icon is

    void setHosted(bool on)
    {
        hosted = on;
        emit hostedChanged(on);
    }
    void click(const TrayClick& click) { emit clicked(click); }

    void setIcon(const QIcon&) override {}
    void setMenu(QMenu*) override {}
    bool isHosted() const override { return hosted; }
    void setVisible(bool on) override { visible = on; }
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon,
                     int timeoutMs) override
    {
        if (visible)
            balloons << QStringLiteral("%1|%2|%3").arg(title, text).arg(timeoutMs);
    }

private:
    bool hosted;
};

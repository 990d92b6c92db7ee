// The desktop's notification service (org.freedesktop.Notifications): where the
// balloon goes on desktops that have one, with Zinpod's name and picture.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class DesktopNotification : public QObject
{
public:
    explicit DesktopNotification(QObject* parent = nullptr) : QObject(parent) {}

    // Takes away the last notification of ours and shows this one. False when the
    // session has no notification service; then nothing was sent.
    bool show(const QString& title, const QString& text, const QIcon& icon, int timeoutMs);

private:
    uint shownId = 0;
};

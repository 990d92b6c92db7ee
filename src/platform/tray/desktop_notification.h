// The desktop's notification service (org.freedesktop.Notifications): where the
// balloon goes on desktops that have one, with Zinpod's name and picture.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class DesktopNotification : public QObject
{
public:
    explicit DesktopNotification(QObject* parent = nullptr) : QObject(parent) {}

    // Takes away the last notification of ours and shows this one. Where the session
    // has no notification service, or it fails or does not answer within about a
    // second, `unshown` runs instead, at once or from the event loop.
    void show(const QString& title, const QString& text, const QIcon& icon, int timeoutMs,
              std::function<void()> unshown);

private:
    uint shownId = 0;
};

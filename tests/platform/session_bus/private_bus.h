// A session bus of a test's own: a dbus-daemon that only the test's connections use,
// ended with the test.
#pragma once

#include "platform/session_bus/session_bus.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateBus
{
public:
    // The bus' address once it listens; empty when it did not start within 5 s.
    QString start()
    {
        QFile config(directory.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return {};
        config.write(kConfig.arg(directory.path()).toUtf8());
        config.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config.fileName(),
                      QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                      QStringLiteral("--print-address=1")});
        if (!daemon.waitForReadyRead(5000))
            return {};
        return QString::fromUtf8(daemon.readLine()).trimmed();
    }

    // Started as the session bus of this program, which has not asked for one yet.
    QString startAsSessionBus()
    {
        QString address = start();
        if (!address.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
            settleSessionBus();
        }
        return address;
    }

    void stop()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    // Ends the daemon at once, as a crash would: it tells its clients nothing.
    void kill()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }

private:
    inline static const QString kConfig = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
        "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
        "<policy context=\"default\"><allow send_destination=\"*\"/>"
        "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>");

    QTemporaryDir directory;
    QProcess daemon;
};

#include "platform/platform_start.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

QString requestedPlatform()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
}

// The plugin loader's own lines would say the same thing several times over.
void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString platform = requestedPlatform();
        std::fprintf(stderr, "zinpod: cannot start: %s cannot be loaded.\n",
                     platform.isEmpty()
                         ? "the Qt platform"
                         : qPrintable(QStringLiteral("the Qt platform \"%1\"").arg(platform)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!QByteArrayView(context.category).startsWith("qt.qpa."))
        previousHandler(type, context, message);
}

} // namespace

void guardPlatformStart()
{
    previousHandler = qInstallMessageHandler(onStartMessage);
}

void endPlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    const QString requested = requestedPlatform();
    if (!requested.isEmpty() && requested != QGuiApplication::platformName())
        std::fprintf(stderr, "zinpod: the Qt platform \"%s\" cannot be loaded; using \"%s\".\n",
                     qPrintable(requested), qPrintable(QGuiApplication::platformName()));
}

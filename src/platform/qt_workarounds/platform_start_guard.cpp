#include "platform/qt_workarounds/platform_start_guard.h"

#include "platform/process/stderr_line.h"

#include <QGuiApplication>
#include <QList>
#include <QString>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// The toolkit's own lines of the start, told once the start has succeeded.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>& heldMessages()
{
    static QList<HeldMessage> held;
    return held;
}

QString requestedPlatform()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
}

[[noreturn]] void cannotStart(const QString& why)
{
    sayOnStderr(QStringLiteral("cannot start: %1.").arg(why).toStdString());
    std::_Exit(1);
}

// The plugin loader's own lines would say the same thing several times over, and
// those of a plugin that cannot start only lead up to the line of ours.
void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString platform = requestedPlatform();
        cannotStart(platform.isEmpty()
                        ? QStringLiteral("the Qt platform cannot be loaded")
                        : QStringLiteral("the Qt platform \"%1\" cannot be loaded").arg(platform));
    }
    if (!QByteArrayView(context.category).startsWith("qt.qpa."))
        heldMessages().append({type, context.category, message});
}

} // namespace

void guardPlatformStart()
{
    previousHandler = qInstallMessageHandler(onStartMessage);
}

void endPlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    const QString platform = QGuiApplication::platformName();
    // A platform that loads without a screen (linuxfb without a framebuffer) would
    // abort at the first window.
    if (QGuiApplication::screens().isEmpty())
        cannotStart(QStringLiteral("the Qt platform \"%1\" has no screen").arg(platform));
    for (const HeldMessage& held : std::as_const(heldMessages())) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        previousHandler(held.type, context, held.text);
    }
    heldMessages().clear();
    const QString requested = requestedPlatform();
    if (!requested.isEmpty() && requested != platform)
        sayOnStderr(QStringLiteral("the Qt platform \"%1\" cannot be loaded; using \"%2\".")
                        .arg(requested, platform)
                        .toStdString());
}

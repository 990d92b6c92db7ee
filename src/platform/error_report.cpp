#include "platform/error_report.h"

#include <QGuiApplication>
#include <QMessageBox>

void reportPlatformError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("platformErrorBox"));
    box.exec();
}

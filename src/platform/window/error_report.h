// The application's one error report: a message box captioned with the
// application's title, for platform failures the program does not handle.
#pragma once

#include <QString>

void reportPlatformError(const QString& message);

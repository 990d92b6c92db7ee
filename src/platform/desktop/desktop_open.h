// The desktop's "open" action on an address: it returns at once, and its outcome is
// not ours to report.
#pragma once

#include <QString>

void openWithDesktop(const QString& address);

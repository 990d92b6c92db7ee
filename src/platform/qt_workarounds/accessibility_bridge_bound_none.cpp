// Qt on Windows answers screen readers through UI Automation, within the process: it
// waits for no service.
#include "platform/qt_workarounds/accessibility_bridge_bound.h"

void keepToolkitAccessibilityBounded() {}

// The desktop's own style and palette, as its other programs have them.
#include "platform/qt_workarounds/windows_vista_style.h"

void keepLightWidgetStyle() {}

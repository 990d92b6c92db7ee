#include "platform/window/window_actions.h"

// Windows draws the title bar from the window's own style, in which the toolkit
// already leaves out the minimise and maximise boxes and the sizing border.
void allowOnlyMoveAndClose(QWidget*) {}

// Telling the window manager that a window of fixed size may only be moved and
// closed: no minimising, maximising, resizing or full screen.
#pragma once

class QWidget;

// Call once the window has its native window, before it is mapped.
void allowOnlyMoveAndClose(QWidget* window);

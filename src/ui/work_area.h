// Where the program's windows first appear: in the middle of the work area of the
// screen they are on (the screen less its panels).
#pragma once

class QWidget;

void centreOnWorkArea(QWidget* window);

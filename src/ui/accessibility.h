// How screen readers see the program's own kinds of control, which Qt cannot tell
// by itself: the main window as a frame, and each clickable label in the role its
// maker gave it (a link, or a picture that acts as a button) with a press action.
#pragma once

void installAccessibility();

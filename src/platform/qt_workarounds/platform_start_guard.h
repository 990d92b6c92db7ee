// The toolkit's start of its platform plugin, told in one line of ours: a platform
// that cannot load, or loads without a screen, ends the program with code 1 instead
// of the toolkit's abort, and a fallback to the next platform of QT_QPA_PLATFORM is
// said once.
#pragma once

// Call right before the application object is made.
void guardPlatformStart();

// Call right after it exists.
void endPlatformStartGuard();

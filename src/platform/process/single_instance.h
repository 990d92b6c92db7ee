// The single-instance marker "zinpodmutex", one per user and graphical session.
#pragma once

// True when this process now holds the marker, or when no marker could be made
// (the program then runs unguarded, and says so on stderr when something other than a
// regular file stands at the marker's path); false when another instance holds it.
// The marker is held until the process ends; the system frees it even after a crash.
bool acquireSingleInstance();

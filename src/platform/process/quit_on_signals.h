// SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C) end the program through a
// normal quit of its event loop.
#pragma once

#include <functional>

// Call first thing: from here on the signals are caught. Until the event loop takes
// them, and again once it has been told, one ends the process at once with code 0.
void catchTerminationSignals();

// Call once the application object exists; `quit` then runs on the UI thread, once,
// for any number of signals. A loop held up in a call that waits gets about a second
// to take the first signal; then the process ends at once with code 0.
void quitOnTerminationSignals(std::function<void()> quit);

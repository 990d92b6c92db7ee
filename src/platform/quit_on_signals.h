// SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C) end the program through a
// normal quit of its event loop.
#pragma once

#include <functional>

// Call first thing: from here on the signals are caught and kept for the event loop.
void catchTerminationSignals();

// Call once the application object exists; `quit` runs on the UI thread, also for a
// signal caught before.
void quitOnTerminationSignals(std::function<void()> quit);

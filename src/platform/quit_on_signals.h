// SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C) end the program through a
// normal quit of its event loop.
#pragma once

#include <functional>

// Call once, after the application object exists; `quit` runs on the UI thread.
void quitOnTerminationSignals(std::function<void()> quit);

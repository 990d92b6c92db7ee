/*
 * Both calls do nothing here: `quit` is dropped and never runs.
 */
#include "platform/process/quit_on_signals.h"

void catchTerminationSignals() {}
void quitOnTerminationSignals(std::function<void()>) {}

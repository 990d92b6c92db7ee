#include "platform/process/display.h"

// Windows has one desktop, always there for a program started in a session.
void preferXWaylandOnWayland() {}

bool onWaylandSession()
{
    return false;
}

std::string unreachableDisplayReason()
{
    return {};
}

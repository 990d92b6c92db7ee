#include "platform/session_bus/session_bus.h"

// Windows has no session bus; its notification area is the tray.
void settleSessionBus() {}

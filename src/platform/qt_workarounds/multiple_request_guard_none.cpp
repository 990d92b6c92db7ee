// The Windows clipboard is asked for one format at a time, through the system's own calls.
#include "platform/qt_workarounds/multiple_request_guard.h"

void refuseMalformedSelectionRequests() {}

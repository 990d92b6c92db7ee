#include "platform/clipboard/selection_read.h"

#include "platform/qt_workarounds/multiple_request_guard.h"

// Qt's Windows clipboard asks the system once and adds no waits of its own, and a
// drop's data object is the source's own, handed over by the system.
bool readSelectionBounded(QClipboard::Mode, std::optional<QString>&, QString&)
{
    return false;
}

void watchDrops() {}

bool readDropBounded(std::optional<QString>&, QString&)
{
    return false;
}

// The Windows clipboard is asked for one format at a time, through the system's own calls.
void refuseMalformedSelectionRequests() {}

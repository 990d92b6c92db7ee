#include "platform/clipboard/selection_read.h"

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

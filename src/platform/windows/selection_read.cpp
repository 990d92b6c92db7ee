#include "platform/selection_read.h"

// Qt's Windows clipboard asks the system once and adds no waits of its own.
bool readSelectionBounded(QClipboard::Mode, std::optional<QString>&, QString&)
{
    return false;
}

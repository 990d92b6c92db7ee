// Where the toolkit's clipboard already reaches every program (Windows), or the
// build has no Wayland client library, there is no seat selection of our own.
#include "platform/clipboard/seat_clipboard.h"

void prepareSeatSelection() {}

bool offerSeatSelection(const QString&)
{
    return false;
}

std::optional<QString> ownSeatSelection()
{
    return std::nullopt;
}

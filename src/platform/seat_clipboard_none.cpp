// Where the toolkit's clipboard already reaches every program (Windows), or the
// build has no Wayland client library, there is no seat selection of our own.
#include "platform/seat_clipboard.h"

void offerSeatSelection(const QString&) {}

std::optional<QString> ownSeatSelection()
{
    return std::nullopt;
}

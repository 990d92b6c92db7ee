/*
 * Hands the loader a static table of the seat selection's operations, under an unmangled, exported
 * name that dlsym can find.
 */
#include "platform/clipboard/wayland/seat_clipboard_module.h"

#include "platform/clipboard/seat_clipboard.h"

extern "C" __attribute__((visibility("default"))) const SeatClipboardModule* zinpod_seat_clipboard()
{
    static constexpr SeatClipboardModule operations = {prepareSeatSelection, offerSeatSelection,
                                                       ownSeatSelection};
    return &operations;
}

// The seat clipboard's module as the program sees it: the one entry point it looks
// up, which hands over the module's own operations.
#pragma once

#include <QString>
#include <optional>

struct SeatClipboardModule
{
    void (*prepare)();
    bool (*offer)(const QString& text);
    std::optional<QString> (*own)();
};

inline constexpr char kSeatClipboardEntry[] = "zinpod_seat_clipboard";

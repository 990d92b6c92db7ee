// Any bytes as what a bus sends, in pieces of any size: the conversation ends
// answered or refused, or goes on, and once ended it stays so.
#include "core/bus_handshake.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte cuts the rest into pieces; the second says whether a guid is asked for.
    const std::size_t piece = std::size_t(data[0] % 64) + 1;
    bus_handshake::Conversation conversation(
        1000, {},
        data[1] & 1 ? std::optional<std::string>("0123456789abcdef0123456789abcdef")
                    : std::nullopt);
    conversation.takeOutgoing();
    std::string_view sent(reinterpret_cast<const char*>(data + 2), size - 2);
    bus_handshake::State ended = bus_handshake::State::Talking;
    while (!sent.empty()) {
        const bus_handshake::State state = conversation.received(sent.substr(0, piece));
        if (ended != bus_handshake::State::Talking && state != ended)
            std::abort();
        ended = state;
        conversation.takeOutgoing();
        sent.remove_prefix(std::min(piece, sent.size()));
    }
    return 0;
}

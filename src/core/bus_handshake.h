// A client's start on a D-Bus bus as bytes in and bytes out: the authentication
// (EXTERNAL, then ANONYMOUS where the bus offers it), Hello, and one call to the bus
// after it, whose answer shows that the bus does more than greet. Whatever the other
// end sends, the conversation ends refused or answered, reading no more than a few
// small messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bus_handshake {

enum class State
{
    Talking,
    Answered,
    Refused,
};

class Conversation
{
public:
    // `uid` is told for EXTERNAL; `nonce` (a nonce-tcp bus' 16 bytes) goes before
    // anything else; a bus whose id is not `guid`, where one is given, is refused,
    // as libdbus refuses it.
    Conversation(std::uint32_t uid, std::string_view nonce, std::optional<std::string> guid);

    // What is to be sent now; each byte is given once.
    std::string takeOutgoing();
    // The bus' bytes, as they come.
    State received(std::string_view bytes);
    State state() const { return current; }

private:
    State line(std::string_view text);
    State messages();

    enum class Mechanism
    {
        External,
        Anonymous,
    };

    std::optional<std::string> expectedGuid;
    Mechanism mechanism = Mechanism::External;
    bool binary = false;
    bool helloAnswered = false;
    std::string outgoing;
    std::string incoming;
    State current = State::Talking;
};

} // namespace bus_handshake

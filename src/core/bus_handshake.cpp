/*
 * Runs the client's side of a D-Bus connection's start as a state machine that does no input or
 * output itself. The first bytes are queued on construction; the caller sends what takeOutgoing()
 * gives and hands the replies to received(), in pieces of any size. Text lines are handled until
 * the bus says OK, binary messages from then on. Either step may queue more output, so the caller
 * has to take it again after each received(). Once the state has left Talking, further bytes are
 * ignored.
 */
#include "core/bus_handshake.h"

#include <array>
#include <utility>

namespace bus_handshake {

namespace {

// No line of the authentication and no message of a bus' first answers comes near
// these; a bus that sends more is not one.
constexpr std::size_t kLongestLine = 1024;
constexpr std::uint32_t kLargestPart = 64 * 1024;
// D-Bus forbids a serial of zero, and the two must differ, since the replies are told apart by
// them.
constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kCallSerial = 2;

// The two types that answer a call; messages() skips the others, signals among them.
enum MessageType : char
{
    kMethodReturn = 2,
    kError = 3,
};

constexpr char kReplySerialField = 5;

std::string hexOf(std::string_view bytes)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string hex;
    for (const char signedByte : bytes) {
        const auto byte = static_cast<unsigned char>(signedByte);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xf];
    }
    return hex;
}

// A call of the bus' own, as D-Bus marshals it, little endian, without arguments.
std::string busCall(std::uint32_t serial, const char* member)
{
    struct Field
    {
        char code;
        char type;
        std::string_view value;
    };
    // In order: object path, destination, interface and member, each with its D-Bus header field
    // code.
    const std::array<Field, 4> fields{{{1, 'o', "/org/freedesktop/DBus"},
                                       {6, 's', "org.freedesktop.DBus"},
                                       {2, 's', "org.freedesktop.DBus"},
                                       {3, 's', member}}};
    // Alignment counts from the message's start, so each call is built in a string of its own and
    // only then joined to other output.
    std::string message;
    const auto align = [&message](std::size_t to) {
        message.resize((message.size() + to - 1) / to * to, '\0');
    };
    const auto put32 = [&message](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            message += char(value >> shift & 0xff);
    };
    // The explicit length is needed: the literal holds a NUL, at which a plain append would stop.
    message.append("l\1\0\1", 4); // little endian, a method call, no flags, version 1
    put32(0);                     // no body
    put32(serial);
    put32(0); // the fields' length, filled in below
    for (const Field& field : fields) {
        align(8);
        message += field.code;
        // The value is a variant, led by its signature: length 1, the type, a NUL. With the code
        // that makes four bytes after an 8-byte boundary, so the length that follows needs no
        // padding.
        message += '\1';
        message += field.type;
        message += '\0';
        put32(std::uint32_t(field.value.size()));
        message += field.value;
        message += '\0';
    }
    // Taken before the last align, because the padding after the fields is not part of their
    // length. For Hello the fields end at 126: the length is 110 and the message grows to 128.
    const std::uint32_t fieldsLength = std::uint32_t(message.size() - 16);
    for (std::size_t i = 0; i < 4; ++i)
        message[12 + i] = char(fieldsLength >> (8 * i) & 0xff);
    align(8);
    return message;
}

// Reads a message that the bus sent, in the byte order it names.
class MessageReader
{
public:
    // Only a view is kept, so the buffer must stay unchanged for as long as the reader is used.
    explicit MessageReader(std::string_view message) : bytes(message) {}

    bool bigEndian() const { return bytes[0] == 'B'; }

    std::optional<std::uint32_t> u32At(std::size_t at) const
    {
        if (at + 4 > bytes.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = std::uint32_t(static_cast<unsigned char>(bytes[at + i]));
            value |= byte << (bigEndian() ? 8 * (3 - i) : 8 * i);
        }
        return value;
    }

    // The reply serial among the header fields [begin, end); none where the message
    // has none, and an error where the fields do not read.
    bool replySerial(std::size_t at, std::size_t end, std::optional<std::uint32_t>& serial) const
    {
        while (at < end) {
            // Fields start at multiples of 8 from the message's start, which is why `at` is an
            // offset into the whole message.
            at = (at + 7) / 8 * 8;
            if (at >= end)
                return true;
            // Only signatures of a single type are read; a container makes the message unreadable,
            // as its size would be unknown here.
            if (at + 4 > end || bytes[at + 1] != 1 || bytes[at + 3] != '\0')
                return false;
            const char code = bytes[at];
            const char type = bytes[at + 2];
            at += 4;
            if (type == 'u' || type == 'h') {
                at = (at + 3) / 4 * 4;
                const std::optional<std::uint32_t> value = u32At(at);
                if (!value || at + 4 > end)
                    return false;
                if (code == kReplySerialField && type == 'u')
                    serial = value;
                at += 4;
            } else if (type == 's' || type == 'o') {
                at = (at + 3) / 4 * 4;
                const std::optional<std::uint32_t> length = u32At(at);
                if (!length || *length > end - at)
                    return false;
                // The length, the text and its NUL, which the length does not count: "Hello" takes
                // 4 + 5 + 1 bytes.
                at += 4 + std::size_t(*length) + 1;
            } else if (type == 'g') {
                if (at >= end)
                    return false;
                // A signature's length is a single byte, so unlike the other types it needs no
                // alignment.
                at += 1 + std::size_t(static_cast<unsigned char>(bytes[at])) + 1;
            } else {
                return false;
            }
        }
        // A last field that claims more than the header holds carries `at` past the end and is
        // refused here.
        return at == end;
    }

private:
    std::string_view bytes;
};

} // namespace

Conversation::Conversation(std::uint32_t uid, std::string_view nonce,
                           std::optional<std::string> guid)
    : expectedGuid(std::move(guid))
{
    // The NUL is the byte D-Bus wants before any authentication, and it follows the nonce. The uid
    // goes as hex of its decimal digits: 1000 becomes 31303030.
    outgoing = std::string(nonce) + '\0' + "AUTH EXTERNAL " + hexOf(std::to_string(uid)) + "\r\n";
}

std::string Conversation::takeOutgoing()
{
    return std::exchange(outgoing, {});
}

State Conversation::received(std::string_view bytes)
{
    if (current != State::Talking)
        return current;
    incoming += bytes;
    // One read may bring several lines, or the OK together with binary data; line() sets `binary`,
    // and what is left in the buffer is then read as messages.
    while (current == State::Talking && !binary) {
        const std::size_t end = incoming.find("\r\n");
        if (end == std::string::npos)
            return current = incoming.size() > kLongestLine ? State::Refused : State::Talking;
        const std::string text = incoming.substr(0, end);
        incoming.erase(0, end + 2);
        current = line(text);
    }
    return current == State::Talking ? current = messages() : current;
}

State Conversation::line(std::string_view text)
{
    if (text.starts_with("OK ")) {
        const std::string_view guid = text.substr(3);
        if (guid.empty() || (expectedGuid && guid != *expectedGuid))
            return State::Refused;
        // Both calls go out without waiting for an answer; Hello has to be first, as a bus serves
        // nothing before it.
        outgoing += "BEGIN\r\n" + busCall(kHelloSerial, "Hello") + busCall(kCallSerial, "GetId");
        binary = true;
        return State::Talking;
    }
    // The space after REJECTED is kept and one is added at the end, so the name matches only as a
    // whole word, wherever it stands in the list.
    const bool offersAnonymous =
        text.starts_with("REJECTED ") &&
        (std::string(text.substr(8)) + ' ').find(" ANONYMOUS ") != std::string::npos;
    // Tried only once: a second REJECTED finds the mechanism changed and ends in Refused.
    if (mechanism == Mechanism::External && offersAnonymous) {
        mechanism = Mechanism::Anonymous;
        outgoing += "AUTH ANONYMOUS " + hexOf("zinpod") + "\r\n";
        return State::Talking;
    }
    return State::Refused;
}

// The bus' messages after BEGIN: the answer to Hello, then any signal, then the answer
// to the call after it.
State Conversation::messages()
{
    constexpr std::size_t kFixedHeader = 16;
    while (incoming.size() >= kFixedHeader) {
        const MessageReader reader(incoming);
        if ((incoming[0] != 'l' && incoming[0] != 'B') || incoming[3] != 1)
            return State::Refused;
        const std::uint32_t bodyLength = *reader.u32At(4);
        const std::uint32_t fieldsLength = *reader.u32At(12);
        // Checked before waiting for the rest, so that a huge claimed length cannot make the
        // buffer grow without end.
        if (bodyLength > kLargestPart || fieldsLength > kLargestPart)
            return State::Refused;
        const std::size_t fieldsEnd = kFixedHeader + fieldsLength;
        // The body starts at the next multiple of 8: fields of 61 bytes end at 77, the body begins
        // at 80.
        const std::size_t total = (fieldsEnd + 7) / 8 * 8 + bodyLength;
        if (incoming.size() < total)
            return State::Talking;
        std::optional<std::uint32_t> serial;
        if (!reader.replySerial(kFixedHeader, fieldsEnd, serial))
            return State::Refused;
        const char type = incoming[1];
        // The reader looks into this buffer and must not be used from here on; type and serial
        // were copied out before.
        incoming.erase(0, total);
        if (type != kMethodReturn && type != kError)
            continue;
        if (serial == kHelloSerial) {
            if (type == kError)
                return State::Refused;
            helloAnswered = true;
        } else if (serial == kCallSerial) {
            // An error counts as an answer too, since it also shows that the bus handles calls,
            // but only once Hello has been answered.
            return helloAnswered ? State::Answered : State::Refused;
        }
    }
    return State::Talking;
}

} // namespace bus_handshake

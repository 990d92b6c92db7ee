/*
 * Plays the bus's side of a D-Bus handshake against Conversation, with no socket: bytes go in
 * through received, and what the client wants to send is fetched with takeOutgoing. Message and
 * the helpers after it build the binary replies by hand, in either byte order. One test runs
 * scripted answers, whole and byte by byte, and checks how each ends; the other checks the bytes
 * the client sends and their order.
 */
#include "core/bus_handshake.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace {

using bus_handshake::Conversation;
using bus_handshake::State;

const std::string kGuid = "0123456789abcdef0123456789abcdef";

// A message as a bus sends it, in either byte order: its type, its header fields
// (code, then a string or a number) and its body.
struct Message
{
    char type;
    std::vector<std::pair<char, std::variant<std::string, std::uint32_t>>> fields;
    std::string body;
    bool bigEndian = false;

    std::string bytes() const
    {
        std::string out;
        // Pads with NUL bytes to the next multiple: 21 bytes aligned to 8 become 24, and 24 stay
        // 24.
        const auto align = [&out](std::size_t to) { out.resize((out.size() + to - 1) / to * to); };
        const auto put32 = [&](std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                out += char(value >> (bigEndian ? 8 * (3 - i) : 8 * i) & 0xff);
        };
        out += bigEndian ? 'B' : 'l';
        out += type;
        out += '\1';
        out += '\1';
        put32(std::uint32_t(body.size()));
        put32(7);
        // Room for the length of the header fields, known only once they are written; filled in
        // below.
        put32(0);
        for (const auto& [code, value] : fields) {
            // Each field starts on a multiple of 8. Its code and one-letter signature take four
            // bytes, so the 32-bit number that may follow is aligned to 4 without more padding.
            align(8);
            out += code;
            out += '\1';
            if (const auto* text = std::get_if<std::string>(&value)) {
                out += code == 8 ? 'g' : 's';
                out += '\0';
                if (code == 8) {
                    out += char(text->size());
                } else {
                    put32(std::uint32_t(text->size()));
                }
                out += *text;
                out += '\0';
            } else {
                out += 'u';
                out += '\0';
                put32(std::get<std::uint32_t>(value));
            }
        }
        // Counts from byte 16, where the fields start, and is taken before the padding below,
        // which the length must not include.
        const std::uint32_t length = std::uint32_t(out.size() - 16);
        const std::string saved = out;
        // The length sits at bytes 12 to 15: the message is cut back to 12, put32 appends the
        // number in the right byte order, and the fields are put back.
        out.resize(12);
        put32(length);
        out += saved.substr(16);
        align(8);
        return out + body;
    }
};

// An answer to the call with this serial: type 2 is a return, type 3 an error.
std::string reply(std::uint32_t serial, char type = 2, bool bigEndian = false)
{
    return Message{type, {{5, serial}, {7, std::string("org.freedesktop.DBus")}}, {}, bigEndian}
        .bytes();
}

std::string helloReply(bool bigEndian = false)
{
    const std::string name = ":1.42";
    // A string in the body is its length in four bytes, the text and a NUL: 4 + 5 + 1 = 10 bytes
    // for ":1.42".
    std::string body(4, '\0');
    for (int i = 0; i < 4; ++i)
        body[std::size_t(bigEndian ? 3 - i : i)] = char(name.size() >> (8 * i) & 0xff);
    body += name + '\0';
    return Message{2,
                   {{5, 1u}, {7, std::string("org.freedesktop.DBus")}, {8, std::string("s")}},
                   body,
                   bigEndian}
        .bytes();
}

// A signal (type 4) answers no call, so the client has to pass over it while it waits for a reply.
std::string nameAcquired()
{
    return Message{4,
                   {{1, std::string("/org/freedesktop/DBus")},
                    {2, std::string("org.freedesktop.DBus")},
                    {3, std::string("NameAcquired")}},
                   {}}
        .bytes();
}

// Uses kGuid, so it must stay below it: globals of one file are initialised in the order they are
// written.
const std::string kOk = "OK " + kGuid + "\r\n";

// The bus' side of a conversation: what it sends, piece by piece, and how the
// conversation ends.
struct ConversationCase
{
    const char* what;
    std::vector<std::string> sent;
    State ends;
    // The id the bus has to name, or none for a client that asks for no particular one.
    std::optional<std::string> guid = std::nullopt;
};

TEST(BusHandshake, OnlyABusThatAnswersACallAfterHelloAnswers)
{
    const std::string answer = helloReply() + nameAcquired() + reply(2);
    // Messages with NUL bytes are given with their length, or the text would end at the first one.
    // The 16 MiB row has the body length 0, 0, 0, 1, little-endian for 0x01000000; the last row
    // claims a string of 255 bytes within 16 bytes of fields.
    const ConversationCase cases[] = {
        {"a bus", {kOk, answer}, State::Answered},
        {"a bus that names the id asked for", {kOk, answer}, State::Answered, kGuid},
        {"a bus in the other byte order",
         {kOk, helloReply(true) + reply(2, 2, true)},
         State::Answered},
        {"the call answered with an error: still a bus",
         {kOk, helloReply() + reply(2, 3)},
         State::Answered},
        {"the same, without the signal", {kOk, helloReply() + reply(2)}, State::Answered},
        {"its other id", {kOk, answer}, State::Refused, std::string(32, 'f')},
        {"silent", {}, State::Talking},
        {"greets and goes silent", {kOk}, State::Talking},
        {"answers Hello and goes silent", {kOk, helloReply() + nameAcquired()}, State::Talking},
        {"Hello refused", {kOk, reply(1, 3) + reply(2)}, State::Refused},
        {"the call answered before Hello", {kOk, reply(2) + helloReply()}, State::Refused},
        {"EXTERNAL refused, nothing else offered", {"REJECTED EXTERNAL\r\n"}, State::Refused},
        {"EXTERNAL refused, then ANONYMOUS",
         {"REJECTED EXTERNAL DBUS_COOKIE_SHA1 ANONYMOUS\r\n", kOk, answer},
         State::Answered},
        {"ANONYMOUS refused too",
         {"REJECTED EXTERNAL ANONYMOUS\r\n", "REJECTED EXTERNAL ANONYMOUS\r\n"},
         State::Refused},
        {"an error line", {"ERROR\r\n"}, State::Refused},
        {"no id", {"OK \r\n", answer}, State::Refused},
        {"a line without end", {std::string(2000, 'O')}, State::Refused},
        {"not a message", {kOk, std::string(16, 'x')}, State::Refused},
        {"a message of the wrong version",
         {kOk, std::string("l\2\0\2", 4) + std::string(12, '\0')},
         State::Refused},
        {"a message claiming 16 MiB",
         {kOk, std::string("l\2\0\1\0\0\0\1", 8) + std::string(8, '\0')},
         State::Refused},
        {"header fields that do not read",
         {kOk, std::string("l\2\0\1\0\0\0\0\1\0\0\0\4\0\0\0\5\1z\0", 20) + std::string(4, '\0')},
         State::Refused},
        {"a string field longer than the fields",
         {kOk, std::string("l\2\0\1\0\0\0\0\1\0\0\0\x10\0\0\0\7\1s\0\xff\0\0\0", 24) +
                   std::string(8, '\0')},
         State::Refused},
    };
    for (const ConversationCase& c : cases) {
        // The outcome must not depend on how the stream is cut, as a socket may deliver a line or
        // a message in pieces.
        for (const bool byteByByte : {false, true}) {
            Conversation conversation(1000, {}, c.guid);
            std::string toBus = conversation.takeOutgoing();
            State state = State::Talking;
            for (const std::string& piece : c.sent) {
                if (byteByByte) {
                    for (const char byte : piece)
                        state = conversation.received(std::string_view(&byte, 1));
                } else {
                    state = conversation.received(piece);
                }
                toBus += conversation.takeOutgoing();
            }
            EXPECT_EQ(state, c.ends) << c.what << (byteByByte ? ", byte by byte" : "");
            EXPECT_EQ(conversation.state(), state) << c.what;
            // The client speaks first: a NUL byte, then its user id with each digit as the hex of
            // its character, so 1000 is 31 30 30 30.
            EXPECT_TRUE(toBus.starts_with(std::string("\0AUTH EXTERNAL 31303030\r\n", 25)))
                << c.what;
        }
    }
}

TEST(BusHandshake, TheClientSaysWhatABusExpects)
{
    Conversation conversation(0, "0123456789abcdef", std::nullopt);
    EXPECT_EQ(conversation.takeOutgoing(),
              std::string("0123456789abcdef\0AUTH EXTERNAL 30\r\n", 35));
    // Taking the bytes empties the queue, so nothing is sent twice.
    EXPECT_EQ(conversation.takeOutgoing(), "");
    conversation.received("REJECTED EXTERNAL ANONYMOUS\r\n");
    EXPECT_EQ(conversation.takeOutgoing(), "AUTH ANONYMOUS 7a696e706f64\r\n");
    conversation.received(kOk);
    const std::string calls = conversation.takeOutgoing();
    const std::string call("l\1\0\1", 4);
    ASSERT_TRUE(calls.starts_with("BEGIN\r\n" + call));
    // Hello with serial 1, then GetId with serial 2, each to the bus itself.
    const std::size_t getId = calls.find(call, 7 + 4);
    // The search began at byte 11, past "BEGIN\r\n" (7 bytes) and the first call's opening four,
    // so this is the second message. Both calls are there after the OK line alone: the client does
    // not wait for the reply to Hello.
    ASSERT_NE(getId, std::string::npos);
    EXPECT_NE(calls.find("Hello"), std::string::npos);
    EXPECT_LT(calls.find("Hello"), getId);
    EXPECT_NE(calls.find("GetId", getId), std::string::npos);
    // The serial is at bytes 8 to 11 of a message, here little-endian.
    EXPECT_EQ(calls.substr(7 + 8, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(calls.substr(getId + 8, 4), std::string("\2\0\0\0", 4));
    EXPECT_EQ(getId % 8, 7u); // each message starts on its own 8-byte boundary after "BEGIN\r\n"
    EXPECT_EQ((calls.size() - 7) % 8, 0u);
}

} // namespace

#include "platform/selection_read.h"

#include "platform/linux/x11_atom.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the owner may take for each answer; a silent one costs this once.
constexpr std::chrono::milliseconds kAnswerWait{1000};

// The types asked for, best first, with how their bytes are read.
struct Target
{
    const char* name;
    QString (*decode)(const std::string& bytes);
};
constexpr Target kTargets[] = {
    {"UTF8_STRING", [](const std::string& bytes) { return QString::fromUtf8(bytes); }},
    {"STRING", [](const std::string& bytes) { return QString::fromLatin1(bytes); }},
};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Reader
{
public:
    Reader() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Reader() { xcb_disconnect(connection_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::optional<QString> read(const char* selectionName, QString& error)
    {
        if (xcb_connection_has_error(connection_)) {
            error = QStringLiteral("The X display cannot be reached.");
            return std::nullopt;
        }
        const xcb_atom_t selection = atom(selectionName);
        property_ = atom("ZINPOD_PASTE");
        incremental_ = atom("INCR");
        window_ = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        deadline_ = Clock::now() + kAnswerWait;
        for (const Target& target : kTargets) {
            xcb_convert_selection(connection_, window_, selection, atom(target.name), property_,
                                  XCB_CURRENT_TIME);
            xcb_flush(connection_);
            const Reply<xcb_generic_event_t> notify = awaitEvent(XCB_SELECTION_NOTIFY);
            if (!notify) {
                error = QStringLiteral("The clipboard's owner did not answer.");
                return std::nullopt;
            }
            if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
                continue; // the owner has no text of this type, or there is no owner
            std::optional<std::string> bytes = takeProperty();
            if (!bytes) {
                error = QStringLiteral("The clipboard's owner stopped answering.");
                return std::nullopt;
            }
            return target.decode(*bytes);
        }
        return QString();
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(connection_, name); }

    // The next event of `type`, or null once the deadline has passed.
    Reply<xcb_generic_event_t> awaitEvent(uint8_t type, bool newPropertyValue = false)
    {
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
                Reply<xcb_generic_event_t> event(raw, &std::free);
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(raw);
                if ((raw->response_type & 0x7F) == type &&
                    (!newPropertyValue ||
                     (change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE)))
                    return event;
            }
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (xcb_connection_has_error(connection_) || left.count() <= 0)
                return {nullptr, &std::free};
            pollfd waiting{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&waiting, 1, static_cast<int>(left.count()));
        }
    }

    Reply<xcb_get_property_reply_t> takeValue()
    {
        return {
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr),
            &std::free};
    }

    static std::string bytesOf(const xcb_get_property_reply_t& reply)
    {
        const auto* data = static_cast<const char*>(xcb_get_property_value(&reply));
        return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(&reply)));
    }

    // The property's value; a large one comes in pieces (INCR), each of which must
    // arrive within the wait of the one before.
    std::optional<std::string> takeProperty()
    {
        const Reply<xcb_get_property_reply_t> first = takeValue();
        if (!first)
            return std::nullopt;
        if (first->type != incremental_)
            return bytesOf(*first);
        std::string bytes;
        for (;;) {
            deadline_ = Clock::now() + kAnswerWait;
            if (!awaitEvent(XCB_PROPERTY_NOTIFY, true))
                return std::nullopt;
            const Reply<xcb_get_property_reply_t> piece = takeValue();
            if (!piece)
                return std::nullopt;
            if (xcb_get_property_value_length(piece.get()) == 0)
                return bytes;
            bytes += bytesOf(*piece);
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_atom_t incremental_ = XCB_ATOM_NONE;
    Clock::time_point deadline_;
};

} // namespace

bool readSelectionBounded(QClipboard::Mode mode, std::optional<QString>& text, QString& error)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // What the program itself holds the toolkit hands over without asking anyone.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()))
        return false;
    text = Reader().read(mode == QClipboard::Clipboard ? "CLIPBOARD" : "PRIMARY", error);
    return true;
}

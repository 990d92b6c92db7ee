#include "platform/clipboard/selection_read.h"

#include "core/input_text.h"
#include "core/selection_answer.h"
#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <qguiapplication_platform.h>
#include <span>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// The whole read of one paste or drop, however the owner sends it: the list of its
// targets, the text, and every piece of an incremental transfer.
constexpr std::chrono::milliseconds kReadWait{1000};

// Every UTF-16 unit of a text takes at most four bytes in UTF-8 (three for a
// character of the Basic Multilingual Plane, four for a pair; a sequence that does
// not decode, at most four bytes long, gives a unit of its own) and one in Latin-1.
// So this many bytes hold what fills the box: gathering stops there, and the box
// keeps what fits.
constexpr std::size_t kMaxBytes = 4 * input_text::kMaxLength;

// The text targets asked for, best first, with how their bytes are read. A plain
// "text/plain" is ASCII by its definition, which UTF-8 reads too.
struct TextTarget
{
    const char* name;
    QString (*decode)(const std::string& bytes);
};
QString fromUtf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes);
}
constexpr TextTarget kTextTargets[] = {
    {"UTF8_STRING", fromUtf8},
    {"text/plain;charset=utf-8", fromUtf8},
    {"STRING", [](const std::string& bytes) { return QString::fromLatin1(bytes); }},
    {"text/plain", fromUtf8},
};

using selection_answer::Value;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// What the last drop from another program said of itself: the time at which its
// source is to be asked, and the targets it offers.
struct DropOffer
{
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    xcb_window_t source = XCB_WINDOW_NONE;
    std::vector<xcb_atom_t> targets; // empty when the source lists them on its window
};

class DropWatch : public QAbstractNativeEventFilter
{
public:
    // The start waits for no answer about the atoms: they are read at the first client
    // message.
    explicit DropWatch(xcb_connection_t* connection) : atoms_(connection, {"XdndEnter", "XdndDrop"})
    {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto [enter, drop] = atoms_.get();
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        const uint32_t* data = client->data.data32;
        if (client->type == enter) {
            offer = {XCB_CURRENT_TIME, data[0], {}};
            // Bit 0: more than three targets, listed in the source's XdndTypeList.
            if (!(data[1] & 1))
                std::copy_if(data + 2, data + 5, std::back_inserter(offer.targets),
                             [](xcb_atom_t target) { return target != XCB_ATOM_NONE; });
        } else if (client->type == drop) {
            offer.time = data[2];
        }
        return false;
    }

    DropOffer offer;

private:
    LaterAtoms<2> atoms_;
};

std::unique_ptr<DropWatch>& dropWatch()
{
    static std::unique_ptr<DropWatch> watch;
    return watch;
}

class Reader
{
public:
    Reader() : connection_(xcb_connect(nullptr, nullptr)), deadline_(Clock::now() + kReadWait) {}
    ~Reader() { xcb_disconnect(connection_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The text of a selection whose owner lists its targets in TARGETS.
    std::optional<QString> read(const char* selectionName, QString& error)
    {
        if (!connect(error))
            return std::nullopt;
        const xcb_atom_t selection = atom(selectionName);
        const std::optional<Value> list =
            convert(selection, atom("TARGETS"), XCB_CURRENT_TIME, error);
        if (!list)
            return std::nullopt;
        return readText(selection, XCB_CURRENT_TIME,
                        selection_answer::targetsOf(*list, atom("TARGETS")), error);
    }

    // The text of a drop, whose source has listed its targets already.
    std::optional<QString> readDrop(const DropOffer& offer, QString& error)
    {
        if (!connect(error))
            return std::nullopt;
        std::vector<xcb_atom_t> targets = offer.targets;
        if (targets.empty())
            targets = selection_answer::targetsOf(
                selection_answer::valueOf(
                    read(offer.source, atom("XdndTypeList"), kMaxBytes).property),
                atom("TARGETS"));
        return readText(atom("XdndSelection"), offer.time, targets, error);
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(connection_, name); }

    bool connect(QString& error)
    {
        if (xcb_connection_has_error(connection_)) {
            error = QStringLiteral("The X display cannot be reached.");
            return false;
        }
        property_ = atom("ZINPOD_PASTE");
        incremental_ = atom("INCR");
        window_ = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return true;
    }

    // The best text target of those offered, read as text; anything but 8-bit
    // data of that very type counts as no text.
    std::optional<QString> readText(xcb_atom_t selection, xcb_timestamp_t time,
                                    std::span<const xcb_atom_t> offered, QString& error)
    {
        for (const TextTarget& target : kTextTargets) {
            const xcb_atom_t name = atom(target.name);
            if (std::find(offered.begin(), offered.end(), name) == offered.end())
                continue;
            const std::optional<Value> text = convert(selection, name, time, error);
            if (!text)
                return std::nullopt;
            return selection_answer::isTextOf(*text, name) ? target.decode(text->bytes) : QString();
        }
        return QString();
    }

    // The selection converted to `target`; nullopt and `error` when the owner
    // did not hand it over in time.
    std::optional<Value> convert(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                                 QString& error)
    {
        xcb_convert_selection(connection_, window_, selection, target, property_, time);
        xcb_flush(connection_);
        const Reply<xcb_generic_event_t> notify = awaitEvent(XCB_SELECTION_NOTIFY);
        if (!notify) {
            error = QStringLiteral("The clipboard's owner did not answer.");
            return std::nullopt;
        }
        if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
            return Value{};
        std::optional<Value> value = takeValue();
        if (!value)
            error = QStringLiteral("The clipboard's owner did not hand its data over in time.");
        return value;
    }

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

    // A property as read, with the server's reply that its bytes lie in.
    struct Read
    {
        Reply<xcb_get_property_reply_t> reply{nullptr, &std::free};
        WindowProperty property;
    };

    // At most `limit` bytes of a window's property, which is deleted once read whole.
    Read read(xcb_window_t window, xcb_atom_t name, std::size_t limit, bool remove = false)
    {
        Read result;
        result.reply.reset(xcb_get_property_reply(connection_,
                                                  xcb_get_property(connection_, remove, window,
                                                                   name, XCB_GET_PROPERTY_TYPE_ANY,
                                                                   0, uint32_t((limit + 3) / 4)),
                                                  nullptr));
        if (const xcb_get_property_reply_t* reply = result.reply.get()) {
            const std::string_view bytes(
                static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            result.property = {reply->type, reply->format, bytes.substr(0, limit),
                               reply->bytes_after};
        }
        return result;
    }

    // The converted value; a large one comes in pieces (INCR), gathered until the
    // last or until they hold as much as the box can take.
    std::optional<Value> takeValue()
    {
        using selection_answer::Pieces;
        const Read first = read(window_, property_, kMaxBytes, true);
        if (!selection_answer::comesInPieces(first.property, incremental_))
            return selection_answer::valueOf(first.property);
        Pieces pieces(kMaxBytes);
        for (;;) {
            if (!awaitEvent(XCB_PROPERTY_NOTIFY, true))
                return std::nullopt;
            switch (pieces.add(read(window_, property_, pieces.room(), true).property)) {
            case Pieces::Next::More:
                break;
            case Pieces::Next::Done:
                return pieces.take();
            case Pieces::Next::Mixed:
                return Value{}; // pieces of different kinds are no text
            }
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_atom_t incremental_ = XCB_ATOM_NONE;
    const Clock::time_point deadline_;
};

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

bool readSelectionBounded(QClipboard::Mode mode, std::optional<QString>& text, QString& error)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // What the program itself holds the toolkit hands over without asking anyone.
    if (!onX11() ||
        (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()))
        return false;
    text = Reader().read(mode == QClipboard::Clipboard ? "CLIPBOARD" : "PRIMARY", error);
    return true;
}

void watchDrops()
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection || dropWatch())
        return;
    dropWatch() = std::make_unique<DropWatch>(connection);
    qGuiApp->installNativeEventFilter(dropWatch().get());
}

bool readDropBounded(std::optional<QString>& text, QString& error)
{
    if (!dropWatch())
        return false;
    text = Reader().readDrop(dropWatch()->offer, error);
    return true;
}

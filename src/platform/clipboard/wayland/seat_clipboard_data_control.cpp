// The seat's selection through a data-control protocol, on a connection of our
// own to the compositor: under XWayland Qt has none, and as a native client Qt
// reads its connection on its own thread. Nothing here ever waits for the
// compositor; its answers arrive through a socket notifier.
#include "platform/clipboard/seat_clipboard.h"
#include "platform/clipboard/wayland/selection_control.h"
#include "platform/clipboard/wayland/selection_send.h"
#include "platform/x11/x11_active_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <wayland-client.h>

namespace {

// In order of preference.
constexpr SelectionProtocol protocols[] = {
    {"zwlr_data_control_manager_v1", makeWlrDataControl},
};

// What Wayland and X programs ask for when they paste text; the same UTF-8 for each.
const QList<QByteArray> textTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "TEXT", "STRING",
                                     "text/plain"};

// Set once the compositor has been asked: no protocol of ours, so no need to ask again.
bool compositorLacksProtocol = false;

class SeatConnection : public QObject
{
public:
    explicit SeatConnection(wl_display* display)
        : QObject(QCoreApplication::instance()), display_(display),
          reader_(wl_display_get_fd(display), QSocketNotifier::Read, this),
          writer_(wl_display_get_fd(display), QSocketNotifier::Write, this)
    {
        QObject::connect(&reader_, &QSocketNotifier::activated, this, [this] { readEvents(); });
        QObject::connect(&writer_, &QSocketNotifier::activated, this, [this] { flush(); });
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &registryListener, this);
        discovery_ = wl_display_sync(display_);
        wl_callback_add_listener(discovery_, &discoveryListener, this);
        flush();
    }

    ~SeatConnection() override
    {
        control_.reset();
        if (discovery_)
            wl_callback_destroy(discovery_);
        if (seat_)
            wl_seat_destroy(seat_);
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }

    // The text now goes another way; what we offered, or were about to, is no longer it.
    void withdraw()
    {
        holding_ = false;
        pending_ = false;
    }

    // The connection broke; it is on its way out.
    bool lost() const { return lost_; }

    // The seat's data control is there: a copy goes to it alone.
    bool ready() const { return control_ != nullptr; }

    void offer(const QString& text)
    {
        text_ = text;
        holding_ = false;
        if (!control_) {
            pending_ = true; // set once the compositor has told us what it offers
            return;
        }
        holding_ = true;
        control_->setSelection(
            textTypes, [this, utf8 = text.toUtf8()](int fd) { sendToPipe(fd, utf8, this); },
            [this] { holding_ = false; });
        flush();
    }

    std::optional<QString> own() const
    {
        return holding_ ? std::optional<QString>(text_) : std::nullopt;
    }

private:
    void readEvents()
    {
        if (wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0)
            return lose();
        if (wl_display_dispatch_pending(display_) < 0)
            return lose();
        flush();
    }

    // Requests go out as the socket takes them; a full socket waits for room.
    void flush()
    {
        const bool sent = wl_display_flush(display_) >= 0;
        writer_.setEnabled(!sent && errno == EAGAIN);
        if (!sent && errno != EAGAIN)
            lose();
    }

    // The connection broke: what we offered is gone; a later write connects anew.
    void lose()
    {
        lost_ = true;
        reader_.setEnabled(false);
        writer_.setEnabled(false);
        holding_ = false;
        deleteLater();
    }

    void discovered()
    {
        if (!seat_ || !protocol_) {
            compositorLacksProtocol = true;
            return lose();
        }
        control_ = protocol_->make(registry_, managerName_, managerVersion_, seat_);
        if (pending_)
            offer(text_);
        pending_ = false;
    }

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version)
    {
        auto* self = static_cast<SeatConnection*>(data);
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        for (const SelectionProtocol& protocol : protocols) {
            if (std::strcmp(interface, protocol.managerInterface) != 0)
                continue;
            if (!self->protocol_ || &protocol < self->protocol_) {
                self->protocol_ = &protocol;
                self->managerName_ = name;
                self->managerVersion_ = version;
            }
        }
    }
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onDiscovered(void* data, wl_callback* callback, uint32_t)
    {
        auto* self = static_cast<SeatConnection*>(data);
        wl_callback_destroy(callback);
        self->discovery_ = nullptr;
        self->discovered();
    }

    static constexpr wl_registry_listener registryListener = {onGlobal, onGlobalRemove};
    static constexpr wl_callback_listener discoveryListener = {onDiscovered};

    wl_display* display_;
    QSocketNotifier reader_;
    QSocketNotifier writer_;
    wl_registry* registry_ = nullptr;
    wl_callback* discovery_ = nullptr;
    wl_seat* seat_ = nullptr;
    const SelectionProtocol* protocol_ = nullptr;
    uint32_t managerName_ = 0;
    uint32_t managerVersion_ = 0;
    std::unique_ptr<SelectionControl> control_;
    QString text_;
    bool pending_ = false;
    bool holding_ = false;
    bool lost_ = false;
};

QPointer<SeatConnection> connection;

// Our own connection to the compositor, made anew when the last one broke; null
// where this program has no seat of its own to offer on. Only a Wayland session
// loads this module.
SeatConnection* seatConnection()
{
    // A program drawn nowhere (the offscreen platform of tests) has no seat of its own.
    const QString platform = QGuiApplication::platformName();
    const bool drawnNowhere = platform == QLatin1String("offscreen") || platform == "minimal";
    if (drawnNowhere || compositorLacksProtocol)
        return nullptr;
    // Read once, so that the pointer checked is the pointer used.
    SeatConnection* current = connection.data();
    if (!current || current->lost()) {
        wl_display* display = wl_display_connect(nullptr);
        if (!display)
            return nullptr;
        current = new SeatConnection(display);
        connection = current;
    }
    return current;
}

} // namespace

void prepareSeatSelection()
{
    seatConnection();
}

bool offerSeatSelection(const QString& text)
{
    SeatConnection* seat = seatConnection();
    if (!seat)
        return false;
    // The compositor hands the seat's selection to X programs itself, whatever
    // has the focus. Our X clipboard beside it would race that hand-over: wlroots
    // takes the X selection back for a Wayland source whenever an X window gets
    // the focus, and an X source made of ours while it does reads from itself.
    if (seat->ready()) {
        seat->offer(text);
        return true;
    }
    // Not known yet whether the seat takes it: the X clipboard carries it, and
    // with an XWayland window focused the compositor hands that over itself.
    if (x11WindowIsActive())
        seat->withdraw();
    else
        seat->offer(text);
    return false;
}

std::optional<QString> ownSeatSelection()
{
    const SeatConnection* current = connection.data();
    return current ? current->own() : std::nullopt;
}

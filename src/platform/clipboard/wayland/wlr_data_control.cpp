// zwlr_data_control_manager_v1: wlroots compositors (sway) and KWin.
#include "platform/clipboard/wayland/selection_control.h"

#include <unistd.h>
#include <utility>
#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

namespace {

// Keeps one current source with the two handlers that belong to it. Events arrive through static
// callbacks that get the object back from the listener's data pointer, so the object must stay at
// one address while its proxies live. A null device_ means the seat is gone, a null source_ that
// nothing is offered.
class WlrDataControl : public SelectionControl
{
public:
    WlrDataControl(zwlr_data_control_manager_v1* manager, wl_seat* seat)
        : manager_(manager), device_(zwlr_data_control_manager_v1_get_data_device(manager, seat))
    {
        zwlr_data_control_device_v1_add_listener(device_, &deviceListener, this);
    }

    ~WlrDataControl() override
    {
        // Ends our selection without calling the Cancelled handler; the manager goes last, after
        // what was made from it.
        dropSource();
        if (device_)
            zwlr_data_control_device_v1_destroy(device_);
        zwlr_data_control_manager_v1_destroy(manager_);
    }

    void setSelection(const QList<QByteArray>& mimeTypes, Send send, Cancelled cancelled) override
    {
        // Once the seat is gone the call does nothing, and neither handler is kept or called.
        if (!device_)
            return;
        // The new source takes over before the old one goes: dropped first, it would
        // leave the seat without a selection for a moment, and the compositor would
        // tell every X program so.
        zwlr_data_control_source_v1* previous =
            std::exchange(source_, zwlr_data_control_manager_v1_create_data_source(manager_));
        send_ = std::move(send);
        cancelled_ = std::move(cancelled);
        zwlr_data_control_source_v1_add_listener(source_, &sourceListener, this);
        // The protocol takes types only before the source is set as the selection, and a source
        // can be set just once, hence a new one per call.
        for (const QByteArray& type : mimeTypes)
            zwlr_data_control_source_v1_offer(source_, type.constData());
        zwlr_data_control_device_v1_set_selection(device_, source_);
        if (previous)
            zwlr_data_control_source_v1_destroy(previous);
    }

private:
    void dropSource()
    {
        if (source_)
            zwlr_data_control_source_v1_destroy(source_);
        source_ = nullptr;
        send_ = nullptr;
        cancelled_ = nullptr;
    }

    static WlrDataControl* self(void* data) { return static_cast<WlrDataControl*>(data); }

    static void onSend(void* data, zwlr_data_control_source_v1* source, const char*, int32_t fd)
    {
        WlrDataControl* control = self(data);
        // The pipe's end passes to the handler, which must close it; a request for a replaced
        // source is closed here, so its reader sees an empty paste instead of waiting.
        if (source == control->source_ && control->send_)
            control->send_(fd);
        else
            close(fd);
    }

    static void onCancelled(void* data, zwlr_data_control_source_v1* source)
    {
        WlrDataControl* control = self(data);
        if (source != control->source_)
            return;
        // Moved out first because dropSource clears the handlers, and called last so that the
        // handler finds the source gone and may set a new selection.
        Cancelled cancelled = std::move(control->cancelled_);
        control->dropSource();
        if (cancelled)
            cancelled();
    }

    // Offers of other programs' selections are of no use to us: let them go.
    static void onDataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
    static void onSelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
    {
        if (offer)
            zwlr_data_control_offer_v1_destroy(offer);
    }

    // The seat went away: the device is dead and so is our selection.
    static void onFinished(void* data, zwlr_data_control_device_v1* device)
    {
        WlrDataControl* control = self(data);
        zwlr_data_control_device_v1_destroy(device);
        control->device_ = nullptr;
        // Passing the current source itself gets past the check for stale ones; with no source
        // there is no handler either, and nothing is called.
        onCancelled(data, control->source_);
    }

    static constexpr zwlr_data_control_source_v1_listener sourceListener = {onSend, onCancelled};
    // The last entry, for the primary selection, lets its offers go in the same way.
    static constexpr zwlr_data_control_device_v1_listener deviceListener = {
        onDataOffer, onSelection, onFinished, onSelection};

    zwlr_data_control_manager_v1* manager_;
    zwlr_data_control_device_v1* device_;
    zwlr_data_control_source_v1* source_ = nullptr;
    Send send_;
    Cancelled cancelled_;
};

} // namespace

std::unique_ptr<SelectionControl> makeWlrDataControl(wl_registry* registry, uint32_t name, uint32_t,
                                                     wl_seat* seat)
{
    auto* manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    return std::make_unique<WlrDataControl>(manager, seat);
}

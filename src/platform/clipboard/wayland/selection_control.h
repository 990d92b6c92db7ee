// One data-control protocol on one seat: a program without the focus sets the
// seat's selection and serves the pastes. wlr's protocol is the one compositors
// offer today; ext_data_control_v1 has the same shape and would be a second maker.
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>

struct wl_registry;
struct wl_seat;

class SelectionControl
{
public:
    // Given a pipe to write the selection to, in one of the offered types; owns it.
    using Send = std::function<void(int fd)>;
    // The source is no longer the selection (another program took it).
    using Cancelled = std::function<void()>;

    virtual ~SelectionControl() = default;
    // Makes a new source of `mimeTypes` the seat's selection; the handlers belong
    // to that source alone, and the previous source is dropped.
    virtual void setSelection(const QList<QByteArray>& mimeTypes, Send send,
                              Cancelled cancelled) = 0;
};

// A protocol by the interface name of its manager global, with its maker.
struct SelectionProtocol
{
    const char* managerInterface;
    std::unique_ptr<SelectionControl> (*make)(wl_registry* registry, uint32_t name,
                                              uint32_t version, wl_seat* seat);
};

std::unique_ptr<SelectionControl> makeWlrDataControl(wl_registry* registry, uint32_t name,
                                                     uint32_t version, wl_seat* seat);

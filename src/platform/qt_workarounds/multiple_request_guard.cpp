// Qt's X11 clipboard answers a request for several targets at once (MULTIPLE, ICCCM
// 2.6.2) by copying the requestor's whole ATOM_PAIR property into an array of whole
// pairs: an odd number of atoms writes past the array's end on the heap, and a list
// of 20,000 pairs holds the event loop for seconds. Any X client of the session can
// send one while the program owns the clipboard or the box's selection. So each
// MULTIPLE request's list is read here first, no further than the most pairs a
// request can sensibly name, and a malformed or longer one is refused before Qt
// sees it. The list is read on Qt's own connection right before Qt reads it again:
// a client that rewrites it in that moment is not kept out.
// Checked on Qt 6.4.2 (Debian 12) by test_abuse.MultipleRequestTest, whose odd list
// the sanitizer build fails on without this; Qt 6.8.2 (Debian 13) and 6.11.2 carry
// the same code in QXcbClipboard::handleSelectionRequest.
#include "platform/qt_workarounds/multiple_request_guard.h"

#include "core/multiple_request.h"
#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

class MultipleRequestGuard : public QAbstractNativeEventFilter
{
public:
    // The start waits for no answer about the atoms: they are read at the first request.
    explicit MultipleRequestGuard(xcb_connection_t* connection)
        : connection_(connection), atoms_(connection, {"MULTIPLE", "ATOM_PAIR"})
    {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        const auto [multiple, atomPair] = atoms_.get();
        if (request->target != multiple || isWellFormed(*request, atomPair))
            return false;
        refuse(*request);
        return true;
    }

private:
    bool isWellFormed(const xcb_selection_request_event_t& request, xcb_atom_t atomPair)
    {
        if (request.property == XCB_NONE)
            return false;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply{
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, false, request.requestor,
                                                    request.property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    multiple_request::kReadLength),
                                   nullptr),
            &std::free};
        if (!reply)
            return false;
        const WindowProperty pairs{
            reply->type,
            reply->format,
            {static_cast<const char*>(xcb_get_property_value(reply.get())),
             static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))},
            reply->bytes_after};
        return multiple_request::isWellFormed(pairs, atomPair);
    }

    // The answer of an owner that converts nothing: no property.
    void refuse(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_NONE;
        // The server sends 32 bytes, as every event has.
        char event[32] = {};
        static_assert(sizeof notify <= sizeof event);
        std::memcpy(event, &notify, sizeof notify);
        xcb_send_event(connection_, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    LaterAtoms<2> atoms_;
};

} // namespace

void refuseMalformedSelectionRequests()
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return;
    static MultipleRequestGuard guard(connection);
    qGuiApp->installNativeEventFilter(&guard);
}

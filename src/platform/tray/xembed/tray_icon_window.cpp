#include "platform/tray/xembed/tray_icon_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cstdlib>

namespace {

// The size an icon asks for (its smallest, which trays such as trayer give it); trays
// that size their icons themselves give it theirs.
constexpr QSize kAskedSize(22, 22);

} // namespace

TrayIconWindow::TrayIconWindow(xcb_connection_t* server, const QIcon& icon, bool withAlphaVisual)
    : connection(server), picture(icon), translucent(withAlphaVisual)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
             Qt::WindowDoesNotAcceptFocus);
    if (translucent) {
        QSurfaceFormat withAlpha = format();
        withAlpha.setAlphaBufferSize(8);
        setFormat(withAlpha);
    }
    setMinimumSize(kAskedSize);
    resize(kAskedSize);
}

void TrayIconWindow::setIcon(const QIcon& icon)
{
    picture = icon;
    update();
}

std::optional<QRect> TrayIconWindow::screenRect() const
{
    if (!handle())
        return std::nullopt;
    const auto window = xcb_window_t(winId());
    const xcb_get_geometry_cookie_t sizeQuestion = xcb_get_geometry(connection, window);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, sizeQuestion, nullptr);
    std::optional<QRect> rect;
    if (size) {
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, size->root, 0, 0), nullptr);
        if (place)
            rect = fromDevicePixels(QRect(place->dst_x, place->dst_y, size->width, size->height));
        std::free(place);
    }
    std::free(size);
    return rect;
}

// The toolkit scales from each screen's top left corner, which stays where it is.
QRect TrayIconWindow::fromDevicePixels(const QRect& rect) const
{
    const qreal ratio = devicePixelRatio();
    const QPointF origin = screen()->geometry().topLeft();
    return QRectF((QPointF(rect.topLeft()) - origin) / ratio + origin, QSizeF(rect.size()) / ratio)
        .toAlignedRect();
}

// The tray's own background shows through where the window's is its parent's; it is
// read back once the server has drawn it, and the picture drawn over it.
void TrayIconWindow::takeTrayBackground()
{
    inTray = true;
    if (translucent)
        return;
    const auto window = xcb_window_t(winId());
    const uint32_t parentRelative = XCB_BACK_PIXMAP_PARENT_RELATIVE;
    // A parent of another depth has no background this window can take.
    if (xcb_generic_error_t* refused = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_BACK_PIXMAP,
                                                             &parentRelative))) {
        std::free(refused);
        return;
    }
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    background = screen()->grabWindow(winId());
    update();
}

void TrayIconWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area(QPoint(0, 0), size());
    if (!background.isNull())
        painter.drawPixmap(area, background);
    picture.paint(&painter, area);
}

void TrayIconWindow::resizeEvent(QResizeEvent*)
{
    if (inTray)
        takeTrayBackground();
}

void TrayIconWindow::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        emit pressed(TrayClick::Button::Left);
        break;
    case Qt::RightButton:
        emit pressed(TrayClick::Button::Right);
        break;
    case Qt::MiddleButton:
        emit pressed(TrayClick::Button::Middle);
        break;
    default:
        break;
    }
}

void TrayIconWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(TrayClick::Button::Double);
}

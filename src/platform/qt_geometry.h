// The core's places and areas to and from Qt's, at the one boundary between them.
#pragma once

#include "core/geometry.h"

#include <QPoint>
#include <QRect>

inline geometry::Point toPoint(const QPoint& point)
{
    return {point.x(), point.y()};
}

inline geometry::Rect toRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

inline QPoint toQPoint(geometry::Point point)
{
    return {point.x, point.y};
}

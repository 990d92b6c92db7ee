// The main window's colours that more than one of its files uses.
#pragma once

#include <QColor>

// The input box's frame; also a link label's text under the mouse.
inline const QColor kFrameBlue(120, 197, 237);
// The header band's links at rest and its dotted separator.
inline const QColor kSilver(192, 192, 192);

// Menu arrows drawn from the style's pixmap cache again, instead of a new pixmap for
// every paint of a highlighted submenu item (see menu_arrow_pixmaps.cpp).
#pragma once

#include <QString>

class QStyle;

// The application's style wrapped so that it finds its menu arrows' pixmaps again.
// Call once the application object exists, before any window is made.
void reuseMenuArrowPixmaps();

// That wrapping around a new instance of the style named `styleName`; the caller owns it.
QStyle* styleReusingMenuArrowPixmaps(const QString& styleName);

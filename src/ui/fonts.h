// The window's fonts, asked for by name with fallbacks that hold Korean and the
// catalogue's symbols where Tahoma and Verdana are missing.
#pragma once

#include <QFont>

QFont tahoma(int pixelSize, bool bold = false);
QFont verdana(int pixelSize);

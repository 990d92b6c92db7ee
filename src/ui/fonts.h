// The window's fonts, asked for by name with fallbacks that hold Korean and the
// catalogue's symbols where Tahoma and Verdana are missing.
#pragma once

#include <QFont>

QFont tahoma(int pixelSize, bool bold = false);
QFont verdana(int pixelSize);

// Says on stderr when no installed font holds Hangul, which leaves every Korean text
// as boxes: the package depends on such a font, a build run outside it may lack one.
// Call once the application exists.
void sayWhenNoFontHoldsHangul();

// Values shared between the program's two windows.
#pragma once

#include <QString>

// The main window's version label, carried to the about window.
extern QString VersionText;

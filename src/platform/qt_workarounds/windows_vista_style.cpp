// From Qt 6.7 on, Windows 11 gets Qt's windows11 style, which follows the system's
// dark mode with a dark palette: the main window's header band and input box are
// white by design, so the name and version on the band came out white on white. The
// windowsvista style, Qt's choice on Windows 10 and on every Windows before 6.7,
// keeps the light palette in dark mode too (only the title bars turn dark). Checked
// on Qt 6.8.2 (Debian 13) by wine.test_program's
// DarkModeTest.test_on_windows_11_in_dark_mode_the_window_keeps_its_light_face, on a
// Wine prefix that reports Windows 11 in dark mode; Qt 6.4.2 (Debian 12) has no
// windows11 style and draws windowsvista anyway.
#include "platform/qt_workarounds/windows_vista_style.h"

#include <QApplication>

void keepLightWidgetStyle()
{
    QApplication::setStyle(QStringLiteral("windowsvista"));
}

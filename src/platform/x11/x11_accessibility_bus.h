// The accessibility bus' address as the desktop's accessibility service publishes it
// on the X server, for the programs that cannot ask the session bus.
#pragma once

#include <string>

// Empty where the toolkit has no X connection or nothing is published.
std::string x11AccessibilityBusAddress();

// The buses Qt's own D-Bus connections go to, named in the environment it reads.
#pragma once

#include <string>

// From now on Qt's session bus, and that of the programs started from here: `address`,
// or none where it is empty.
void nameSessionBusForQt(const std::string& address);

// The bus Qt's accessibility bridge connects to: `address`, or none where it is empty.
// Unless `overGiven`, an address the user gave stays.
void nameAccessibilityBusForQt(const std::string& address, bool overGiven = true);

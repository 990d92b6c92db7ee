// The display server the toolkit will connect to, for the files of this system.
#pragma once

#include <string>

// Names the server by what identifies it, not by how the environment spells it:
// "x11-:1" for ":1", ":1.0", "unix:1" and "unix/:1"; "x11-host:1" for a remote one;
// "wayland-" and the socket's real path. Of several platforms asked for, the first
// that can be reached counts, or else the last.
std::string displayServerIdentity();

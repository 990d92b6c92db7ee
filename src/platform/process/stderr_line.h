// The program's own messages on stderr, each one line: "zinpod: ", the text and the
// line's end, formatted first and then written at once, so that a reader never sees
// half a line (glibc 2.41 writes a long line to the unbuffered stderr in 128-byte
// pieces).
#pragma once

#include <string_view>

void sayOnStderr(std::string_view text);

#include "platform/stderr_line.h"

#include <cerrno>
#include <string>
#include <unistd.h>

void sayOnStderr(std::string_view text)
{
    std::string line = "zinpod: ";
    line += text;
    line += '\n';
    // A line this short goes out whole unless a signal cuts the write short.
    std::string_view left = line;
    while (!left.empty()) {
        const auto written = write(STDERR_FILENO, left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        left.remove_prefix(static_cast<std::size_t>(written));
    }
}

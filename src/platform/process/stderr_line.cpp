#include "platform/process/stderr_line.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <unistd.h>

namespace {

// Windows' write takes an unsigned count and answers in an int.
constexpr std::size_t kMostPerWrite = INT_MAX;

} // namespace

void sayOnStderr(std::string_view text)
{
    std::string line = "zinpod: ";
    line += text;
    line += '\n';
    // A line this short goes out whole unless a signal cuts the write short.
    std::string_view left = line;
    while (!left.empty()) {
        const auto count = static_cast<unsigned>(std::min(left.size(), kMostPerWrite));
        const auto written = write(STDERR_FILENO, left.data(), count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        left.remove_prefix(static_cast<std::size_t>(written));
    }
}

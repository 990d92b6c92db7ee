#include "platform/process/process_start.h"

#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

// The kernel gives the start in clock ticks since boot, on the boot-time clock. Read
// with plain system calls: the first stream of a program builds every facet of the
// standard library's locale, which would cost the start a few hundred KiB of code.
std::chrono::milliseconds sinceProcessStart()
{
    char buffer[1024];
    const int file = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    const ssize_t length = read(file, buffer, sizeof buffer);
    close(file);
    const std::string_view stat(buffer, length > 0 ? std::size_t(length) : 0);
    // The name may hold spaces and parentheses; the fields start after its last ')'.
    std::size_t at = stat.rfind(')');
    if (at == std::string_view::npos)
        return {};
    // The third field, the state, comes first here; the start is the twenty-second.
    for (int number = 3; number < 22 && at != std::string_view::npos; ++number)
        at = stat.find(' ', at + 2);
    unsigned long long ticks = 0;
    if (at == std::string_view::npos ||
        std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), ticks).ec != std::errc())
        return {};
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
    const double nowSeconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return std::chrono::milliseconds(static_cast<long long>((nowSeconds - startSeconds) * 1000));
}

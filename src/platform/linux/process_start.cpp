#include "platform/process_start.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

// The kernel gives the start in clock ticks since boot, on the boot-time clock.
std::chrono::milliseconds sinceProcessStart()
{
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // The third field, the state, comes first here; the start is the twenty-second.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startSeconds =
        std::stod(field.empty() ? "0" : field) / double(sysconf(_SC_CLK_TCK));
    const double nowSeconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return std::chrono::milliseconds(static_cast<long long>((nowSeconds - startSeconds) * 1000));
}

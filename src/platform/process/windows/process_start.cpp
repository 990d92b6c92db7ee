/*
 * Subtracts the process's creation time from the system clock's, so setting the clock in between
 * shifts the result.
 */
#include "platform/process/process_start.h"

#include <windows.h>

namespace {

long long hundredNanoseconds(const FILETIME& time)
{
    return static_cast<long long>((ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

std::chrono::milliseconds sinceProcessStart()
{
    FILETIME created, ended, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return {};
    GetSystemTimeAsFileTime(&now);
    // 100 ns units: a difference of 25,000,000 gives 2,500 ms.
    return std::chrono::milliseconds((hundredNanoseconds(now) - hundredNanoseconds(created)) /
                                     10000);
}

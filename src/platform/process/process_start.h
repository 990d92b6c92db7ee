// How long ago the system started this process: waits that the user sees count from
// there, not from whenever the program got round to them.
#pragma once

#include <chrono>

std::chrono::milliseconds sinceProcessStart();

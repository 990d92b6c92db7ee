// The named mutex that marks the running instance, in the logon session's namespace.
// The installer reads the name from this line to find a running Zinpod.
#pragma once

inline constexpr wchar_t kInstanceMutexName[] = L"zinpodmutex";

#include "platform/process/single_instance.h"

#include "platform/process/windows/instance_mutex.h"

#include <windows.h>

// Creating and testing is one call, so of two starts at the same moment only one can
// create the mutex. Without a namespace prefix the name belongs to the logon session.
// The owner's handle stays open until the process ends.
bool acquireSingleInstance()
{
    const HANDLE marker = CreateMutexW(nullptr, TRUE, kInstanceMutexName);
    const DWORD error = GetLastError();
    if (marker && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(marker);
        return false;
    }
    // A mutex of that name that we may not open belongs to an instance started
    // with other rights (as administrator) in this session.
    return marker || error != ERROR_ACCESS_DENIED;
}

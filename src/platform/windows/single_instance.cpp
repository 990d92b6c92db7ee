#include "platform/single_instance.h"

#include <windows.h>

bool acquireSingleInstance()
{
    if (HANDLE existing = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"zinpodmutex")) {
        (void)existing; // left for the system to close
        return false;
    }
    CreateMutexW(nullptr, TRUE, L"zinpodmutex");
    return true;
}

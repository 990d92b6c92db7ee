#include "core/user_minimise.h"

namespace user_minimise {

void Rule::shown()
{
    seen = false;
}

bool Rule::report(bool minimised, bool onScreen)
{
    if (onScreen && !minimised)
        seen = true;
    if (!seen || !minimised || onScreen)
        return false;
    // Off the screen now: the next minimise counts once it has been seen again.
    seen = false;
    return true;
}

} // namespace user_minimise

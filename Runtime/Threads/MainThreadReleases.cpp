// The registered release drains. Main thread.
#include "Runtime/Threads/MainThreadReleases.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<void (*)()>& Drains()
{
    static std::vector<void (*)()> s_Drains;
    return s_Drains;
}
} // namespace

void RegisterMainThreadReleaseDrain(void (*drain)())
{
    std::vector<void (*)()>& drains = Drains();
    if (drain != nullptr && std::find(drains.begin(), drains.end(), drain) == drains.end())
        drains.push_back(drain);
}

void DrainMainThreadReleases()
{
    for (void (*drain)() : Drains())
        drain();
}

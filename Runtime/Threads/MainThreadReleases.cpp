// The registered release drains. Main thread.
#include "Runtime/Threads/MainThreadReleases.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<void (*)()>& Drains()
{
    // Built on the first call, so a registration made during another file's static initialization
    // still finds a constructed list.
    static std::vector<void (*)()> s_Drains;
    return s_Drains;
}

std::vector<void (*)()>& ShutDownReleases()
{
    static std::vector<void (*)()> s_Releases;
    return s_Releases;
}

void RegisterOnce(std::vector<void (*)()>& list, void (*function)())
{
    // Null is dropped here, so the loops below can call each entry unchecked. Registering A, B, A
    // leaves A, B.
    if (function != nullptr && std::find(list.begin(), list.end(), function) == list.end())
        list.push_back(function);
}
} // namespace

void RegisterMainThreadReleaseDrain(void (*drain)())
{
    RegisterOnce(Drains(), drain);
}

void RegisterShutDownRelease(void (*release)())
{
    RegisterOnce(ShutDownReleases(), release);
}

void RunShutDownReleases()
{
    for (void (*release)() : ShutDownReleases())
        release();
}

void DrainMainThreadReleases()
{
    // A drain must not register another one: push_back could reallocate the list under this loop.
    for (void (*drain)() : Drains())
        drain();
}

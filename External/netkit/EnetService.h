// What every ENet user here shares: the library's one-time start, and the wake-up a service
// thread sleeps on beside its socket so that other threads can hand it work at once.
// Wake may be called from any thread; Wait only from the service thread.
#pragma once

#include <cstdint>

namespace netkit
{
// Starts ENet once per process; later calls do nothing.
void EnsureEnetInitialised();

class ServiceWaker
{
public:
    ServiceWaker();
    ~ServiceWaker();
    ServiceWaker(const ServiceWaker&) = delete;
    ServiceWaker& operator=(const ServiceWaker&) = delete;

    void Wake();
    // Sleeps until woken, the socket (when not negative) is readable or the time has passed
    // (negative: no limit); clears the wake-up.
    void Wait(int socket, int timeoutMs);

private:
    int m_Fd;
};
} // namespace netkit

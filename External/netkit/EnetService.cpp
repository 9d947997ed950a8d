// The shared ENet start and service-thread wake-up.
#include "External/netkit/EnetService.h"

#include <enet/enet.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace netkit
{
void EnsureEnetInitialised()
{
    static std::once_flag s_Initialised;
    std::call_once(s_Initialised, [] { enet_initialize(); });
}

// The eventfd counter starts at zero. Non-blocking mode lets Wait read it without stalling when no
// wake is pending, and close-on-exec keeps it out of programs the process starts.
ServiceWaker::ServiceWaker() : m_Fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ServiceWaker::~ServiceWaker()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

void ServiceWaker::Wake()
{
    const uint64_t one = 1;
    ssize_t written = write(m_Fd, &one, sizeof(one));
    (void)written;
}

void ServiceWaker::Wait(int socket, int timeoutMs)
{
    pollfd fds[2];
    nfds_t count = 0;
    fds[count++] = pollfd{m_Fd, POLLIN, 0};
    if (socket >= 0)
        fds[count++] = pollfd{socket, POLLIN, 0};
    poll(fds, count, timeoutMs);
    // Reading sets the counter back to zero, so three wakes sent before one Wait end that Wait
    // only. When the socket or the timeout ended the poll, the read fails at once.
    uint64_t drained;
    ssize_t read = ::read(m_Fd, &drained, sizeof(drained));
    (void)read;
}
} // namespace netkit

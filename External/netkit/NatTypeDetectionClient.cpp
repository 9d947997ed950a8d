/*
 * Sends the one-byte detection request through the attached peer and returns without waiting for
 * the server's answer.
 */
#include "External/netkit/NatTypeDetectionClient.h"

namespace RakNet
{
bool NatTypeDetectionClient::DetectNATType(const SystemAddress& server)
{
    if (m_Peer == nullptr)
        return false;
    const char request = char(kRequest);
    return m_Peer->Send(&request, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}
} // namespace RakNet

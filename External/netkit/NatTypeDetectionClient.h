// Asks a NAT-type detection server which kind of NAT this peer sits behind. The request is one
// reliable byte (107) on an existing connection; the server answers with kind 108 and the type
// in the byte after it (1 full cone, 2 address restricted, 3 port restricted, 4 symmetric),
// which reaches the owner of the peer as an ordinary packet.
#pragma once

#include "External/netkit/RakPeer.h"

namespace RakNet
{
class NatTypeDetectionClient : public PluginInterface
{
public:
    static const uint8_t kRequest = 107;
    static const uint8_t kResult = 108;

    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override { m_Peer = nullptr; }
    // False when not attached or the request could not be queued.
    bool DetectNATType(const SystemAddress& server);

private:
    RakPeerInterface* m_Peer = nullptr;
};
} // namespace RakNet

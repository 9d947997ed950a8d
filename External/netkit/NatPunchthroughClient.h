// Opens a way to a peer behind a NAT through a facilitator both are connected to. The client
// asks the facilitator for a peer by GUID ([75][uint64 GUID]); the facilitator tells both ends of
// the other ([76][uint64 GUID][the other's address][byte 1 to the asker, 0 to the other]) or the
// asker of a failure ([77][kind 69, 71 or 73][uint64 GUID][flag]). The plug-in turns those into
// the kinds its owner reads: 74 (succeeded: [74][flag], sent from the other end's address with
// its GUID), 69 and 71 ([kind][uint64 GUID]) and 73 ([73][flag]). It takes them only from the
// facilitator it was given and passes anything else on untouched: its owner checks who a 74
// comes from (the GUID it asked for) before it acts.
// Addresses on the wire: the complemented 32-bit address, then the port, network byte order.
#pragma once

#include "External/netkit/RakPeer.h"

namespace RakNet
{
class NatPunchthroughClient : public PluginInterface
{
public:
    static const uint8_t kOpenRequest = 75;
    static const uint8_t kPeerFound = 76;
    static const uint8_t kFailure = 77;

    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override { m_Peer = nullptr; }
    PluginReceiveResult OnReceive(RakPeerInterface* peer, Packet* packet) override;

    // The facilitator whose messages count.
    void SetFacilitator(const SystemAddress& facilitator) { m_Facilitator = facilitator; }
    // Asks the facilitator for the peer; false when not attached or nothing could be queued.
    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator);

private:
    RakPeerInterface* m_Peer = nullptr;
    SystemAddress m_Facilitator;
};
} // namespace RakNet

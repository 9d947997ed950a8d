/*
 * Turns the facilitator's answers into the packets the peer's owner reads, by rewriting them in
 * place. OpenNAT remembers the facilitator before it sends the request, and OnReceive later
 * compares each answer's sender with that address. A rewrite only shortens the packet, so the
 * received buffer is large enough. Every path continues processing, so no packet is swallowed
 * here.
 */
#include "External/netkit/NatPunchthroughClient.h"

namespace RakNet
{
namespace
{
uint64_t ReadU64(const unsigned char* data)
{
    // The first byte ends up as the most significant, matching the shifts in OpenNAT.
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | data[i];
    return value;
}
} // namespace

bool NatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    m_Facilitator = facilitator;
    unsigned char request[9] = {kOpenRequest};
    for (int i = 0; i < 8; ++i)
        request[1 + i] = uint8_t(target.g >> (56 - 8 * i));
    return m_Peer->Send(reinterpret_cast<const char*>(request), sizeof(request), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                        facilitator, false);
}

PluginReceiveResult NatPunchthroughClient::OnReceive(RakPeerInterface* peer, Packet* packet)
{
    if (packet->length == 0)
        return RR_CONTINUE_PROCESSING;
    unsigned char* data = packet->data;
    switch (data[0])
    {
    case kPeerFound:
    {
        // 16 bytes are the kind, 8 of GUID, 4 of address, 2 of port and the asked flag.
        if (packet->systemAddress != m_Facilitator || packet->length != 16)
            return RR_CONTINUE_PROCESSING; // the owner reports it as a message it does not know
        RakNetGUID other;
        other.g = ReadU64(data + 1);
        const uint32_t complemented = uint32_t(data[9]) << 24 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 8 |
                                      uint32_t(data[12]);
        const uint16_t port = uint16_t(data[13] << 8 | data[14]);
        // All fields are read before the writes below, because data[1] is also the first byte of
        // the GUID.
        const uint8_t asked = data[15];
        // On a loopback or a cone NAT the far end is reachable at the address the facilitator saw.
        packet->systemAddress = SystemAddress(~complemented, port);
        packet->guid = other;
        data[0] = 74;
        data[1] = asked;
        packet->length = 2;
        packet->bitSize = 16;
        return RR_CONTINUE_PROCESSING;
    }
    case kFailure:
    {
        // 11 bytes are the kind, the reported kind, 8 of GUID and the flag.
        if (packet->systemAddress != m_Facilitator || packet->length != 11 ||
            (data[1] != 69 && data[1] != 71 && data[1] != 73))
            return RR_CONTINUE_PROCESSING;
        const uint8_t kind = data[1];
        const uint8_t flag = data[10];
        packet->guid.g = ReadU64(data + 2);
        data[0] = kind;
        if (kind == 73)
        {
            data[1] = flag;
            packet->length = 2;
        }
        else
        {
            // The GUID moves down one byte over itself. Going upwards reads each byte before it is
            // overwritten.
            for (int i = 0; i < 8; ++i)
                data[1 + i] = data[2 + i];
            packet->length = 9;
        }
        packet->bitSize = packet->length * 8;
        return RR_CONTINUE_PROCESSING;
    }
    default:
        return RR_CONTINUE_PROCESSING;
    }
}
} // namespace RakNet

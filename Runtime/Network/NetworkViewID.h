// NetworkViewID: names a network view on the wire. Scene IDs are qualified by the level prefix in
// force when their level loaded; allocated IDs come from the server's batches (prefix 0, type 0).
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;
}

struct NetworkViewID
{
    int32_t m_LevelPrefix = 0; // never serialized
    uint32_t m_ID = 0;
    uint32_t m_Type = 0; // 0 allocated, any other value scene

    static const char* GetTypeString() { return "NetworkViewID"; }
    // Files keep the ID and the type; the level prefix is the loading level's.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

    // Compact form: 16 or 32 bits; an ID that fits no form writes nothing and answers false.
    bool Write(RakNet::BitStream& stream) const;
    // False, leaving the unassigned ID, when too few bits remain.
    bool Read(RakNet::BitStream& stream);
    std::string ToString() const;

    static NetworkViewID Unassigned() { return NetworkViewID(); }
    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_Type == b.m_Type;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }
};

// Test support for the network code on the loopback: managers a test makes and destroys, a
// server manager with client managers joined to it in the same process, frames pumped while
// waiting on the kit's activity (never on sleeps), and a scripted kit peer joined to the server
// as a client would be, which sends whatever bytes a test crafts.
// Test binaries only; main thread.
#pragma once

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Network/NetworkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class LoopbackNetwork
{
public:
    // A generous deadline for anything that travels the loopback.
    static std::chrono::seconds Patience() { return std::chrono::seconds(20); }

    NetworkManager* NewManager()
    {
        NetworkManager* manager = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        m_NetworkManagers.push_back(manager);
        return manager;
    }
    void DestroyManagers()
    {
        for (NetworkManager* manager : m_NetworkManagers)
            DestroyEngineObject(manager);
        m_NetworkManagers.clear();
        m_Server = nullptr;
    }

    // m_Server listens on a free port (m_Port).
    void StartServer(int32_t connections = 4)
    {
        ASSERT_EQ(m_Server->InitializeServer(connections, 0, false), 0);
        m_Port = m_Server->GetPort();
        ASSERT_NE(m_Port, 0);
    }

    // Runs every manager's frame until the condition holds, waiting on the server's kit (or the
    // scripted peer's) between frames; false at the deadline.
    bool PumpUntil(const std::function<bool()>& condition, RakNet::RakPeerInterface* scripted = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience();
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : m_NetworkManagers)
                manager->NetworkUpdate();
            if (condition())
                return true;
            (scripted != nullptr ? *scripted : m_Server->GetPeer()).WaitForActivity(10);
        }
        return false;
    }

    NetworkManager* JoinClient()
    {
        NetworkManager* client = NewManager();
        EXPECT_EQ(client->Connect("127.0.0.1", m_Port, 0, ""), 0);
        EXPECT_TRUE(PumpUntil([&] { return client->IsClient(); }));
        return client;
    }

    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_NetworkManagers;
    uint16_t m_Port = 0;
};

// A kit peer the test drives by hand, joined to the server manager of a LoopbackNetwork as player
// 1 would be. Whatever it receives is kept (packets and their bytes).
class ScriptedKitPeer
{
public:
    explicit ScriptedKitPeer(LoopbackNetwork& network) : m_Network(network) {}

    // Starts the peer, connects to the server and sends the join request; the answer is awaited.
    void JoinServer(uint16_t port)
    {
        RakNet::SocketDescriptor descriptor(0, nullptr);
        ASSERT_TRUE(m_Peer.Startup(2, 1, &descriptor, 1));
        ASSERT_TRUE(m_Peer.Connect("127.0.0.1", port, nullptr, 0));
        ASSERT_TRUE(WaitFor(RakNet::ID_CONNECTION_REQUEST_ACCEPTED));
        m_ServerAddress = m_Received.back().systemAddress;
        SendBytes({kRequestClientInit, 0, 0, 0, 1});
        ASSERT_TRUE(WaitFor(kClientInit));
    }

    void SendBytes(const std::vector<unsigned char>& bytes)
    {
        ASSERT_TRUE(m_Peer.Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()),
                                RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_ServerAddress, false));
    }
    void SendRPC(const char* name, RakNet::BitStream& parameters)
    {
        ASSERT_TRUE(m_Peer.RPC(name, &parameters, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_ServerAddress,
                               false, nullptr, RakNet::UNASSIGNED_NETWORK_ID, nullptr));
    }
    void SendRPC(const char* name, const std::vector<unsigned char>& parameters)
    {
        RakNet::BitStream stream(parameters.data(), uint32_t(parameters.size()));
        SendRPC(name, stream);
    }

    // Pumps the server until the peer receives a message of the kind (for an RPC, one of the
    // name when a name is given).
    bool WaitFor(uint8_t kind, const std::string& rpc = std::string())
    {
        return m_Network.PumpUntil(
            [&]
            {
                while (RakNet::Packet* packet = m_Peer.ReceiveIgnoreRPC())
                {
                    m_Received.push_back(*packet);
                    m_Bytes.emplace_back(packet->data, packet->data + packet->length);
                    m_Peer.DeallocatePacket(packet);
                    const std::vector<unsigned char>& bytes = m_Bytes.back();
                    const size_t at = bytes[0] == RakNet::ID_TIMESTAMP && bytes.size() > 9 ? 9 : 0;
                    if (bytes[at] != kind)
                        continue;
                    if (rpc.empty() || RPCName(bytes, at) == rpc)
                        return true;
                }
                return false;
            },
            &m_Peer);
    }

    // The server has handled everything sent before: it answers a view-ID batch request behind it.
    bool Settle()
    {
        SendRPC("__RPCRequestViewIDBatch", std::vector<unsigned char>());
        return WaitFor(RakNet::ID_RPC, "__RPCReceiveViewIDBatch");
    }

    RakNet::RakPeerInterface m_Peer;
    RakNet::SystemAddress m_ServerAddress;
    std::vector<RakNet::Packet> m_Received;
    std::vector<std::vector<unsigned char>> m_Bytes;

private:
    // An RPC message's name: its length byte, then the name.
    static std::string RPCName(const std::vector<unsigned char>& bytes, size_t at)
    {
        if (bytes.size() < at + 2)
            return std::string();
        const size_t length = std::min<size_t>(bytes[at + 1], bytes.size() - at - 2);
        return std::string(reinterpret_cast<const char*>(bytes.data()) + at + 2, length);
    }

    LoopbackNetwork& m_Network;
};

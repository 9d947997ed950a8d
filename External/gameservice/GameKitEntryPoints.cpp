// The GameKit entry points: the local peer session between players over the peer network, and the
// receivers that peers' messages may reach. Answers go to "GameKitManager" as queued native
// messages; byte payloads of matches wait here for the next repaint, which calls their static
// script methods on the main thread.
//
// Threads: the entry points and the pump on the main thread; the network's outputs on its own.
#include "External/gameservice/GameKitClient.h"
#include "External/gameservice/GameServiceClient.h"
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"
#include "External/gameservice/peer/PeerNetwork.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Mono/ScriptingByteArrayCall.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

using gameservice::PeerNetwork;

namespace
{
const int kEscapeKey = 27;

struct RawDelivery
{
    std::string className;
    std::string method;
    std::vector<uint8_t> data;
};

std::unique_ptr<PeerNetwork> s_Network;
std::mutex s_RawMutex;
std::vector<RawDelivery> s_RawDeliveries; // under s_RawMutex
float s_RemoteParticipantVolume = 1.0f;

gameservice::PeerNetworkSettings SettingsFromOptions(const GameServiceOptions& options)
{
    gameservice::PeerNetworkSettings settings;
    settings.alias = options.m_PlayerName;
    if (settings.alias.empty())
    {
        const char* user = std::getenv("USER");
        settings.alias = user != nullptr && *user != '\0' ? user : "Player";
    }
    settings.port = static_cast<uint16_t>(options.m_PeerPort);
    std::string host;
    int port = 0;
    if (!options.m_PeerDiscovery.empty() && ParseHostAndPort(options.m_PeerDiscovery, host, port))
    {
        settings.discoveryHost = host;
        settings.discoveryPort = static_cast<uint16_t>(port);
    }
    if (!options.m_Peer.empty() && ParseHostAndPort(options.m_Peer, host, port))
    {
        settings.peerHost = host;
        settings.peerPort = static_cast<uint16_t>(port);
    }
    return settings;
}

gameservice::PeerNetworkOutputs MakeOutputs()
{
    gameservice::PeerNetworkOutputs outputs;
    outputs.message = [](const std::string& object, const std::string& method, const std::string& text)
    { NativeSendMessage(object.c_str(), method.c_str(), text.c_str()); };
    outputs.rawMessage = [](const std::string& className, const std::string& method, const std::vector<uint8_t>& data)
    {
        std::lock_guard<std::mutex> lock(s_RawMutex);
        s_RawDeliveries.push_back(RawDelivery{className, method, data});
    };
    outputs.log = [](const std::string& line) { ErrorString(line); };
    return outputs;
}

std::vector<std::string> IdentifierList(const char* joined)
{
    return SplitIdentifierList(TextOrEmpty(joined));
}
} // namespace

PeerNetwork& GetPeerNetwork()
{
    if (s_Network == nullptr)
        s_Network.reset(new PeerNetwork(SettingsFromOptions(GetGameServiceOptions()), MakeOutputs()));
    return *s_Network;
}

void _gameKitShowPeerPicker(bool)
{
    // The picker offers nearby peers only: there is no online service to choose here.
    GetPeerNetwork().ShowPeerPicker();
}

void _gameKitInitializeSessionForOnlineOnly()
{
    GetPeerNetwork().InitializeSessionForOnlineOnly();
}

void _gameKitSetAutoConnectPeers(bool autoConnect)
{
    GetPeerNetwork().SetAutoConnectPeers(autoConnect);
}

char* _gameKitGetConnectedPeers()
{
    return NewReturnedText(GetPeerNetwork().GetConnectedPeers());
}

char* _gameKitSendMessage(bool reliable, const char* objectName, const char* methodName, const char* parameter)
{
    return NewReturnedText(GetPeerNetwork().SendMessage(reliable, nullptr, TextOrEmpty(objectName),
                                                        TextOrEmpty(methodName), TextOrEmpty(parameter)));
}

char* _gameKitSendMessageToPeers(bool reliable, const char* peerIds, const char* objectName, const char* methodName,
                                 const char* parameter)
{
    const std::vector<std::string> peers = IdentifierList(peerIds);
    return NewReturnedText(GetPeerNetwork().SendMessage(reliable, &peers, TextOrEmpty(objectName),
                                                        TextOrEmpty(methodName), TextOrEmpty(parameter)));
}

void _gameKitSetSessionMode(int32_t mode)
{
    GetPeerNetwork().SetSessionMode(mode);
}

int32_t _gameKitCurrentSessionMode()
{
    return GetPeerNetwork().GetSessionMode();
}

char* _gameKitDisplayNameForPeer(const char* peerId)
{
    return NewReturnedText(GetPeerNetwork().DisplayNameForPeer(TextOrEmpty(peerId)));
}

void _gameKitInvalidateSession()
{
    GetPeerNetwork().InvalidateSession();
}

char* _gameKitConnectToPeer(const char* peerId)
{
    GetPeerNetwork().ConnectToPeer(TextOrEmpty(peerId));
    return NewReturnedText("");
}

void _gameKitAcceptConnectionFromPeer(const char* peerId)
{
    GetPeerNetwork().AcceptConnectionFromPeer(TextOrEmpty(peerId));
}

// No capture device or voice codec here: voice chat never starts.
void _gameKitSetVoiceChatEnabled(bool) {}

float _gameKitGetRemoteParticipantVolume()
{
    return s_RemoteParticipantVolume;
}

void _gameKitSetRemoteParticipantVolume(float volume)
{
    s_RemoteParticipantVolume = volume;
}

void _gameKitAllowReceiver(const char* objectName, const char* methodName)
{
    GetPeerNetwork().AllowReceiver(TextOrEmpty(objectName), TextOrEmpty(methodName));
}

void PumpGameKit()
{
    if (s_Network == nullptr)
        return;
    CloseFoundMatchmaker();
    std::vector<RawDelivery> deliveries;
    {
        std::lock_guard<std::mutex> lock(s_RawMutex);
        deliveries.swap(s_RawDeliveries);
    }
    for (const RawDelivery& delivery : deliveries)
    {
        if (!InvokeStaticByteArrayMethod(delivery.className, delivery.method, delivery.data.data(),
                                         delivery.data.size()))
            ErrorString("GameKit: dropped a byte message: no static method " + delivery.className + "." +
                        delivery.method + "(byte[]) in the scripts");
    }
}

bool GameKitTakeKey(int keyCode, bool down)
{
    if (keyCode != kEscapeKey || s_Network == nullptr || !s_Network->IsPeerPickerShown())
        return false;
    if (down)
        s_Network->CancelPeerPicker();
    return true;
}

void ShutdownGameKit()
{
    s_Network.reset();
    std::lock_guard<std::mutex> lock(s_RawMutex);
    s_RawDeliveries.clear();
}

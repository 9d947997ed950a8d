// The game service's peer network: the local peer session between nearby devices and the matches
// of the multiplayer service, over ENet. Script messages travel on channel 0 (reliable) and 1
// (unreliable, sequenced) as peer packets; each end's first message on channel 0 is its hello,
// which says who it is. The ENet port is open only while a session or a match needs it.
//
// Discovery: while open, the network announces itself twice a second to the discovery address (by
// default the local broadcast address) and keeps what it hears; an announcer unheard for 3 s is
// gone. A fixed peer address replaces discovery: the network dials that address instead. Between
// two devices the lower session number dials, so a pair makes one connection.
//
// Nothing a peer sends is trusted: connections are accepted only for an open session or a match
// sought of the same player group; a script message is passed on only for an object and method (or
// a static method's class and method) registered with AllowReceiver; every other datagram is
// dropped with one log line.
//
// Threads: every public function may be called from any thread. The network's own thread does
// all socket work and is the only one that calls the outputs, never while holding a lock of this
// class, so an output may call back into it.
#pragma once

#include "External/gameservice/peer/PeerAnnouncement.h"
#include "External/gameservice/peer/PeerPacket.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameservice
{
constexpr uint16_t kDefaultDiscoveryPort = 47390;

struct PeerNetworkSettings
{
    std::string alias;
    uint16_t port = 0; // the ENet port; 0: any free one (it is announced)
    std::string discoveryHost = "255.255.255.255";
    uint16_t discoveryPort = kDefaultDiscoveryPort;
    std::string peerHost; // when set, the one peer to dial, in place of discovery
    uint16_t peerPort = 0;
    uint32_t sessionNumber = 0; // 0: a random one
    // How long others are waited for (tests shorten them): an announcer unheard for goneAfterMs is
    // unavailable; a connected peer that stops answering is dropped after ENet's timeout, between
    // the minimum and the maximum.
    int64_t goneAfterMs = 3000;
    uint32_t timeoutMinimumMs = 3000;
    uint32_t timeoutMaximumMs = 5000;
};

// Where results go, each from the network's thread: messages for a script object's method with
// one text, byte payloads for a static method of a script class, log lines and the port's changes.
struct PeerNetworkOutputs
{
    std::function<void(const std::string& object, const std::string& method, const std::string& text)> message;
    std::function<void(const std::string& className, const std::string& method, const std::vector<uint8_t>& data)>
        rawMessage;
    std::function<void(const std::string& line)> log;
    // The ENet port opened (its number) or closed (0).
    std::function<void(uint16_t port)> portChanged;
};

enum class MatchRequestKind
{
    kMatchmaker,   // answered with matchmakerFoundMatchWithExpectedPlayerCount
    kProgrammatic, // answered with findMatchProgramaticallyFinishedWithExpectedPlayerCount
};

class PeerNetwork
{
public:
    PeerNetwork(const PeerNetworkSettings& settings, PeerNetworkOutputs outputs);
    // Closes every connection and the ports, and joins the thread.
    ~PeerNetwork();
    PeerNetwork(const PeerNetwork&) = delete;
    PeerNetwork& operator=(const PeerNetwork&) = delete;

    uint32_t GetSessionNumber() const;
    // The ENet port while one is open, else 0.
    uint16_t GetPort() const;

    // Lets peers' script messages reach this object's method, or this class's static method.
    void AllowReceiver(const std::string& objectOrClass, const std::string& method);

    // The local peer session.
    void ShowPeerPicker();
    bool IsPeerPickerShown() const;
    // The picker's cancel: reports peerPickerDidCancel and closes a session without peers.
    void CancelPeerPicker();
    void InitializeSessionForOnlineOnly();
    void SetAutoConnectPeers(bool autoConnect);
    // Connected peers' numbers in decimal, in connection order, joined with ",".
    std::string GetConnectedPeers() const;
    // Sends to every connected peer (`peers` null; none is no failure) or to the listed ones, each
    // of which must be connected; "" when the session took the message, else why not.
    std::string SendMessage(bool reliable, const std::vector<std::string>* peers, const std::string& object,
                            const std::string& method, const std::string& parameter);
    void SetSessionMode(int mode);
    int GetSessionMode() const;
    std::string DisplayNameForPeer(const std::string& peer) const;
    // Reports peerDidDisconnect for each connected peer and closes the session.
    void InvalidateSession();
    void ConnectToPeer(const std::string& peer);
    void AcceptConnectionFromPeer(const std::string& peer);

    // Matches: requests of the same player group form a match of the minimum number of players.
    void FindMatch(int minPlayers, int maxPlayers, uint32_t playerGroup, MatchRequestKind kind);
    void CancelMatchRequest();
    bool IsSeekingMatch() const;
    // Sends to every player of the match (`players` null) or to the listed ones.
    std::string SendMatchMessage(bool reliable, const std::vector<std::string>* players, const GameKitPacket& packet);
    std::string GetMatchPlayers() const;
    // Reports playerDidDisconnectFromMatch for each player and leaves the match.
    void DisconnectFromMatch();
    // Answers findAllActivityFinished with the number of devices heard announcing lately.
    void FindAllActivity();

    struct State;

private:
    void Run();
    void Wake();

    std::unique_ptr<State> m_State;
};

// "HOST:PORT" into its parts; false when it is not one.
bool ParsePeerAddress(const std::string& text, std::string& host, uint16_t& port);
} // namespace gameservice

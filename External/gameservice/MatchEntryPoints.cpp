// The multiplayer entry points: matches over the peer network, their messages, voice chat. A
// request forms a match with the same player group's requests at its minimum number of players;
// the matchmaker is a full-screen view until then, and closing it cancels the request. Voice chat
// cannot be had here (no capture device or codec): it is never allowed and its calls do nothing.
//
// Threads: main thread.
#include "External/gameservice/GameKitClient.h"
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"
#include "External/gameservice/GameServiceViews.h"
#include "External/gameservice/peer/PeerNetwork.h"
#include "Runtime/Misc/NativeMessageQueue.h"

#include <string>
#include <vector>

using gameservice::GameKitPacket;
using gameservice::MatchRequestKind;

namespace
{
bool s_MatchmakerShown = false;

void ShowMatchmaker(int32_t minPlayers, int32_t maxPlayers, uint32_t playerGroup)
{
    const std::vector<std::string> rows = {"Looking for " + std::to_string(minPlayers) + " to " +
                                           std::to_string(maxPlayers) + " players of group " +
                                           std::to_string(playerGroup)};
    const auto cancel = []
    {
        s_MatchmakerShown = false;
        GetPeerNetwork().CancelMatchRequest();
    };
    if (!ShowGameServiceView("Matchmaker", rows, cancel))
    {
        // Another view is up: this matchmaker never showed, so it ends as cancelled.
        NativeSendMessage("GameCenterMultiplayerManager", "matchmakerWasCancelled", "");
        return;
    }
    s_MatchmakerShown = true;
    GetPeerNetwork().FindMatch(minPlayers, maxPlayers, playerGroup, MatchRequestKind::kMatchmaker);
}

GameKitPacket TextPacket(const char* objectName, const char* methodName, const char* parameter)
{
    GameKitPacket packet;
    packet.gameObject = TextOrEmpty(objectName);
    packet.methodName = TextOrEmpty(methodName);
    packet.parameter = TextOrEmpty(parameter);
    return packet;
}

// A byte packet; false when the bytes and their count disagree.
bool RawPacket(const char* objectName, const char* methodName, const unsigned char* bytes, int32_t length,
               GameKitPacket& packet)
{
    if (length < 0 || (bytes == nullptr && length > 0))
        return false;
    packet.gameObject = TextOrEmpty(objectName);
    packet.methodName = TextOrEmpty(methodName);
    packet.hasData = true;
    packet.dataParameter.assign(bytes, bytes + length);
    return true;
}
} // namespace

// The matchmaker closes by itself once its match has formed (PumpGameKit asks).
void CloseFoundMatchmaker()
{
    if (s_MatchmakerShown && !GetPeerNetwork().IsSeekingMatch())
    {
        s_MatchmakerShown = false;
        CloseGameServiceView();
    }
}

void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int32_t minPlayers, int32_t maxPlayers)
{
    ShowMatchmaker(minPlayers, maxPlayers, 0);
}

void _gameCenterMultiplayerShowMatchmakerWithFilters(int32_t minPlayers, int32_t maxPlayers, uint32_t playerGroup,
                                                     uint32_t)
{
    ShowMatchmaker(minPlayers, maxPlayers, playerGroup);
}

char* _gameCenterMultiplayerSendMessageToAllPeers(const char* objectName, const char* methodName, const char* parameter,
                                                  bool reliable)
{
    return NewReturnedText(
        GetPeerNetwork().SendMatchMessage(reliable, nullptr, TextPacket(objectName, methodName, parameter)));
}

char* _gameCenterMultiplayerSendMessageToPeers(const char* playerIds, const char* objectName, const char* methodName,
                                               const char* parameter, bool reliable)
{
    const std::vector<std::string> players = SplitIdentifierList(TextOrEmpty(playerIds));
    return NewReturnedText(
        GetPeerNetwork().SendMatchMessage(reliable, &players, TextPacket(objectName, methodName, parameter)));
}

char* _gameCenterMultiplayerSendRawMessageToAllPeers(const char* objectName, const char* methodName,
                                                     const unsigned char* bytes, int32_t length, bool reliable)
{
    GameKitPacket packet;
    if (!RawPacket(objectName, methodName, bytes, length, packet))
        return NewReturnedText("the byte count does not match the bytes");
    return NewReturnedText(GetPeerNetwork().SendMatchMessage(reliable, nullptr, packet));
}

char* _gameCenterMultiplayerSendRawMessageToPeers(const char* playerIds, const char* objectName, const char* methodName,
                                                  const unsigned char* bytes, int32_t length, bool reliable)
{
    GameKitPacket packet;
    if (!RawPacket(objectName, methodName, bytes, length, packet))
        return NewReturnedText("the byte count does not match the bytes");
    const std::vector<std::string> players = SplitIdentifierList(TextOrEmpty(playerIds));
    return NewReturnedText(GetPeerNetwork().SendMatchMessage(reliable, &players, packet));
}

char* _gameCenterGetAllConnectedPlayerIds()
{
    return NewReturnedText(GetPeerNetwork().GetMatchPlayers());
}

void _gameCenterMultiplayerDisconnectFromMatch()
{
    GetPeerNetwork().DisconnectFromMatch();
}

bool _gameCenterMultiplayerIsVOIPAllowed()
{
    return false;
}

void _gameCenterMultiplayerEnableVoiceChat(bool) {}

void _gameCenterMultiplayerCloseAllOpenVoiceChats() {}

void _gameCenterMultiplayerAddAndStartVoiceChatChannel(const char*) {}

void _gameCenterMultiplayerStartVoiceChat(const char*, bool) {}

void _gameCenterMultiplayerEnableMicrophone(const char*, bool) {}

void _gameCenterMultiplayerSetVolume(const char*, float) {}

void _gameCenterMultiplayerSetMute(const char*, const char*, bool) {}

void _gameCenterMultiplayerReceiveUpdates(const char*, bool) {}

void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int32_t minPlayers, int32_t maxPlayers)
{
    GetPeerNetwork().FindMatch(minPlayers, maxPlayers, 0, MatchRequestKind::kProgrammatic);
}

void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int32_t minPlayers, int32_t maxPlayers,
                                                                uint32_t playerGroup, uint32_t)
{
    GetPeerNetwork().FindMatch(minPlayers, maxPlayers, playerGroup, MatchRequestKind::kProgrammatic);
}

void _gameCenterMultiplayerCancelProgrammaticMatchRequest()
{
    GetPeerNetwork().CancelMatchRequest();
}

void _gameCenterMultiplayerFindAllActivity()
{
    GetPeerNetwork().FindAllActivity();
}

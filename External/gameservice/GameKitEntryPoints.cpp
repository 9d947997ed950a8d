// The GameKit entry points: the local peer session between two players. Until the session is
// built here they answer as a client without peers: no session, nothing connected.
//
// Threads: main thread.
#include "External/gameservice/GameKitClient.h"
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"

void _gameKitShowPeerPicker(bool)
{
}

void _gameKitInitializeSessionForOnlineOnly()
{
}

void _gameKitSetAutoConnectPeers(bool)
{
}

char* _gameKitGetConnectedPeers()
{
    return NewReturnedText("");
}

char* _gameKitSendMessage(bool, const char*, const char*, const char*)
{
    return NewReturnedText("");
}

char* _gameKitSendMessageToPeers(bool, const char*, const char*, const char*, const char*)
{
    return NewReturnedText("");
}

void _gameKitSetSessionMode(int32_t)
{
}

int32_t _gameKitCurrentSessionMode()
{
    return 0;
}

char* _gameKitDisplayNameForPeer(const char*)
{
    return NewReturnedText("");
}

void _gameKitInvalidateSession()
{
}

char* _gameKitConnectToPeer(const char*)
{
    return NewReturnedText("");
}

void _gameKitAcceptConnectionFromPeer(const char*)
{
}

void _gameKitSetVoiceChatEnabled(bool)
{
}

float _gameKitGetRemoteParticipantVolume()
{
    return 0.0f;
}

void _gameKitSetRemoteParticipantVolume(float)
{
}

void PumpGameKit()
{
}

bool GameKitTakeKey(int, bool)
{
    return false;
}

void ShutdownGameKit()
{
}

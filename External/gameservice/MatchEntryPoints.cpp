// The multiplayer entry points: matches over the peer transport, their messages, voice chat. Until
// matches are built here they answer as a client with no match.
//
// Threads: main thread.
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"

void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int32_t, int32_t)
{
}

void _gameCenterMultiplayerShowMatchmakerWithFilters(int32_t, int32_t, uint32_t, uint32_t)
{
}

// The arguments are not read, so null texts are accepted. The answer is a fresh allocation for
// each call, because the caller frees what it gets; a returned literal could not be freed.
char* _gameCenterMultiplayerSendMessageToAllPeers(const char*, const char*, const char*, bool)
{
    return NewReturnedText("");
}

char* _gameCenterMultiplayerSendMessageToPeers(const char*, const char*, const char*, const char*, bool)
{
    return NewReturnedText("");
}

// Neither the byte pointer nor the length is looked at, so a null pointer with length 0 is as good
// as a real buffer, and nothing keeps the caller's memory after the return.
char* _gameCenterMultiplayerSendRawMessageToAllPeers(const char*, const char*, const unsigned char*, int32_t, bool)
{
    return NewReturnedText("");
}

char* _gameCenterMultiplayerSendRawMessageToPeers(const char*, const char*, const char*, const unsigned char*, int32_t,
                                                  bool)
{
    return NewReturnedText("");
}

// With no match the list of players is the empty text. A caller that splits it at "," must treat
// "" as no players, since SplitIdentifierList turns it into one empty identifier.
char* _gameCenterGetAllConnectedPlayerIds()
{
    return NewReturnedText("");
}

void _gameCenterMultiplayerDisconnectFromMatch()
{
}

bool _gameCenterMultiplayerIsVOIPAllowed()
{
    return false; // no capture device or voice codec here
}

void _gameCenterMultiplayerEnableVoiceChat(bool)
{
}

void _gameCenterMultiplayerCloseAllOpenVoiceChats()
{
}

void _gameCenterMultiplayerAddAndStartVoiceChatChannel(const char*)
{
}

void _gameCenterMultiplayerStartVoiceChat(const char*, bool)
{
}

void _gameCenterMultiplayerEnableMicrophone(const char*, bool)
{
}

void _gameCenterMultiplayerSetVolume(const char*, float)
{
}

void _gameCenterMultiplayerSetMute(const char*, const char*, bool)
{
}

void _gameCenterMultiplayerReceiveUpdates(const char*, bool)
{
}

void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int32_t, int32_t)
{
}

void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int32_t, int32_t, uint32_t, uint32_t)
{
}

void _gameCenterMultiplayerCancelProgrammaticMatchRequest()
{
}

void _gameCenterMultiplayerFindAllActivity()
{
}

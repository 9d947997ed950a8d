// GameServiceEntryPoints: the game-service client's native entry points, which the bindings' scripts
// call by name ("__Internal"): leaderboards, achievements and the player (GameCenter), matches and
// voice chat (GameCenterMultiplayer), the local peer session (GameKit). Each returns at once; answers
// that take time go to the managers' objects as queued native messages, delivered by the player loop.
//
// Native forms: text is NUL-terminated UTF-8 and a null pointer counts as ""; booleans are one byte;
// returned text is malloc'ed and owned by the caller (the runtime's marshalling frees it). Lists of
// identifiers travel as one text joined with ",".
//
// The player and the managed test runner export these unmangled symbols, where the runtime's
// dlopen(NULL) finds them; kGameServiceEntryPoints references every one, so linking the table links
// them all.
//
// Threads: main thread (scripts call them).
#pragma once

#include <cstdint>

extern "C"
{
// GameCenter: the player, leaderboards and achievements.
bool _gameCenterIsGameCenterAvailable();
void _gameCenterAuthenticateLocalPlayer();
bool _gameCenterIsPlayerAuthenticated();
char* _gameCenterPlayerAlias();
char* _gameCenterPlayerIdentifier();
bool _gameCenterIsUnderage();
void _gameCenterRetrieveFriends();
void _gameCenterLoadPlayerData(const char* playerIds);
void _gameCenterLoadLeaderboardCategoryTitles();
void _gameCenterReportScore(int64_t score, const char* category);
void _gameCenterShowLeaderboardWithTimeScope(int32_t timeScope);
void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int32_t timeScope, const char* category);
void _gameCenterRetrieveScores(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount);
void _gameCenterRetrieveScoresForCategory(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount,
                                          const char* category);
void _gameCenterRetrieveScoresForPlayerId(const char* playerId);
void _gameCenterRetrieveScoresForPlayerIdAndCategory(const char* playerId, const char* category);
void _gameCenterReportAchievement(const char* identifier, float percentComplete);
void _gameCenterGetAchievements();
void _gameCenterResetAchievements();
void _gameCenterShowAchievements();
void _gameCenterRetrieveAchievementMetadata();

// GameCenterMultiplayer: matchmaking, match messages and voice chat.
void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int32_t minPlayers, int32_t maxPlayers);
void _gameCenterMultiplayerShowMatchmakerWithFilters(int32_t minPlayers, int32_t maxPlayers, uint32_t playerGroup,
                                                     uint32_t playerAttributes);
void _gameCenterMultiplayerShowFriendRequestController();
char* _gameCenterMultiplayerSendMessageToAllPeers(const char* objectName, const char* methodName,
                                                  const char* parameter, bool reliable);
char* _gameCenterMultiplayerSendMessageToPeers(const char* playerIds, const char* objectName, const char* methodName,
                                               const char* parameter, bool reliable);
char* _gameCenterMultiplayerSendRawMessageToAllPeers(const char* objectName, const char* methodName,
                                                     const unsigned char* bytes, int32_t length, bool reliable);
char* _gameCenterMultiplayerSendRawMessageToPeers(const char* playerIds, const char* objectName,
                                                  const char* methodName, const unsigned char* bytes, int32_t length,
                                                  bool reliable);
char* _gameCenterGetAllConnectedPlayerIds();
void _gameCenterMultiplayerDisconnectFromMatch();
bool _gameCenterMultiplayerIsVOIPAllowed();
void _gameCenterMultiplayerEnableVoiceChat(bool enable);
void _gameCenterMultiplayerCloseAllOpenVoiceChats();
void _gameCenterMultiplayerAddAndStartVoiceChatChannel(const char* channel);
void _gameCenterMultiplayerStartVoiceChat(const char* channel, bool start);
void _gameCenterMultiplayerEnableMicrophone(const char* channel, bool enable);
void _gameCenterMultiplayerSetVolume(const char* channel, float volume);
void _gameCenterMultiplayerSetMute(const char* channel, const char* playerId, bool mute);
void _gameCenterMultiplayerReceiveUpdates(const char* channel, bool receive);
void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int32_t minPlayers, int32_t maxPlayers);
void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int32_t minPlayers, int32_t maxPlayers,
                                                                uint32_t playerGroup, uint32_t playerAttributes);
void _gameCenterMultiplayerCancelProgrammaticMatchRequest();
void _gameCenterMultiplayerFindAllActivity();

// GameKit: the local peer session. The send calls take the reliable flag first.
void _gameKitShowPeerPicker(bool includeOnline);
void _gameKitInitializeSessionForOnlineOnly();
void _gameKitSetAutoConnectPeers(bool autoConnect);
char* _gameKitGetConnectedPeers();
char* _gameKitSendMessage(bool reliable, const char* objectName, const char* methodName, const char* parameter);
char* _gameKitSendMessageToPeers(bool reliable, const char* peerIds, const char* objectName, const char* methodName,
                                 const char* parameter);
void _gameKitSetSessionMode(int32_t mode);
int32_t _gameKitCurrentSessionMode();
char* _gameKitDisplayNameForPeer(const char* peerId);
void _gameKitInvalidateSession();
char* _gameKitConnectToPeer(const char* peerId);
void _gameKitAcceptConnectionFromPeer(const char* peerId);
void _gameKitSetVoiceChatEnabled(bool enabled);
float _gameKitGetRemoteParticipantVolume();
void _gameKitSetRemoteParticipantVolume(float volume);
}

struct GameServiceEntryPoint
{
    const char* m_Name;
    void* m_Address;
};

// Every entry point, by name: 21 GameCenter, 22 GameCenterMultiplayer, 15 GameKit.
extern const GameServiceEntryPoint kGameServiceEntryPoints[];
extern const int kGameServiceEntryPointCount;

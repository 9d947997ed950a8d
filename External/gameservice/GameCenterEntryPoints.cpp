// The GameCenter entry points: the local player, leaderboards and achievements of our local
// service, and the friend-request view.
//
// Threads: main thread.
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"
#include "External/gameservice/LocalGameService.h"

// A constant answer: no call in these entry points can turn it to true.
bool _gameCenterIsGameCenterAvailable()
{
    return false;
}

// Starts nothing and reports nothing, so the answer of _gameCenterIsPlayerAuthenticated stays
// false afterwards.
void _gameCenterAuthenticateLocalPlayer() {}

bool _gameCenterIsPlayerAuthenticated()
{
    return false;
}

// The result is a non-const char*, which a string literal cannot convert to, so the text goes
// through NewReturnedText.
char* _gameCenterPlayerAlias()
{
    return NewReturnedText("");
}

char* _gameCenterPlayerIdentifier()
{
    return NewReturnedText("");
}

bool _gameCenterIsUnderage()
{
    return false;
}

void _gameCenterRetrieveFriends() {}

void _gameCenterLoadPlayerData(const char* playerIds) {}

void _gameCenterLoadLeaderboardCategoryTitles() {}

// The score is dropped: nothing is stored, sent or reported back.
void _gameCenterReportScore(int64_t score, const char* category) {}

void _gameCenterShowLeaderboardWithTimeScope(int32_t timeScope) {}

void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int32_t timeScope, const char* category) {}

// Ignores its range and filters, and signals neither scores nor a failure; a caller that waits for
// an answer gets none from here.
void _gameCenterRetrieveScores(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount) {}

void _gameCenterRetrieveScoresForCategory(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount,
                                          const char* category)
{
}

void _gameCenterRetrieveScoresForPlayerId(const char* playerId) {}

void _gameCenterRetrieveScoresForPlayerIdAndCategory(const char* playerId, const char* category) {}

// Progress is not recorded, so there is nothing for _gameCenterResetAchievements to undo.
void _gameCenterReportAchievement(const char* identifier, float percentComplete) {}

void _gameCenterGetAchievements() {}

void _gameCenterResetAchievements() {}

void _gameCenterShowAchievements() {}

void _gameCenterRetrieveAchievementMetadata() {}

// Returns at once without opening a view.
void _gameCenterMultiplayerShowFriendRequestController() {}

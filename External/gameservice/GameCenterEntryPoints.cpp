// The GameCenter entry points: the local player, leaderboards and achievements of our local
// service, and the friend-request view. Requests wait for the next pump (LocalGameService); the
// questions about the player answer at once.
//
// Threads: main thread.
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceText.h"
#include "External/gameservice/GameServiceViews.h"
#include "External/gameservice/LocalGameService.h"
#include "Runtime/Misc/NativeMessageQueue.h"

namespace
{
LocalGameService& Service()
{
    return GetLocalGameService();
}
} // namespace

bool _gameCenterIsGameCenterAvailable()
{
    return true; // our service needs nothing of the device
}

void _gameCenterAuthenticateLocalPlayer()
{
    Service().Post([] { Service().Authenticate(); });
}

bool _gameCenterIsPlayerAuthenticated()
{
    return Service().IsAuthenticated();
}

char* _gameCenterPlayerAlias()
{
    return Service().IsAuthenticated() ? NewReturnedText(Service().GetAlias()) : nullptr;
}

char* _gameCenterPlayerIdentifier()
{
    return Service().IsAuthenticated() ? NewReturnedText(Service().GetPlayerId()) : nullptr;
}

bool _gameCenterIsUnderage()
{
    return false;
}

void _gameCenterRetrieveFriends()
{
    Service().Post([] { Service().RetrieveFriends(); });
}

void _gameCenterLoadPlayerData(const char* playerIds)
{
    const std::string joined = TextOrEmpty(playerIds);
    Service().Post([joined] { Service().LoadPlayerData(joined); });
}

void _gameCenterLoadLeaderboardCategoryTitles()
{
    Service().Post([] { Service().LoadCategoryTitles(); });
}

void _gameCenterReportScore(int64_t score, const char* category)
{
    const std::string board = TextOrEmpty(category);
    Service().Post([score, board] { Service().ReportScore(score, board); });
}

void _gameCenterShowLeaderboardWithTimeScope(int32_t timeScope)
{
    Service().Post([timeScope] { Service().ShowLeaderboard(timeScope, std::string()); });
}

void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int32_t timeScope, const char* category)
{
    const std::string board = TextOrEmpty(category);
    Service().Post([timeScope, board] { Service().ShowLeaderboard(timeScope, board); });
}

void _gameCenterRetrieveScores(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount)
{
    Service().Post(
        [=]
        { Service().RetrieveScores(friendsOnly, timeScope, firstRank, rankCount, Service().GetDefaultCategory()); });
}

void _gameCenterRetrieveScoresForCategory(bool friendsOnly, int32_t timeScope, int32_t firstRank, int32_t rankCount,
                                          const char* category)
{
    const std::string board = TextOrEmpty(category);
    Service().Post([=] { Service().RetrieveScores(friendsOnly, timeScope, firstRank, rankCount, board); });
}

void _gameCenterRetrieveScoresForPlayerId(const char* playerId)
{
    const std::string player = TextOrEmpty(playerId);
    Service().Post([player] { Service().RetrieveScoresForPlayer(player, std::string()); });
}

void _gameCenterRetrieveScoresForPlayerIdAndCategory(const char* playerId, const char* category)
{
    const std::string player = TextOrEmpty(playerId);
    const std::string board = TextOrEmpty(category);
    Service().Post([player, board] { Service().RetrieveScoresForPlayer(player, board); });
}

void _gameCenterReportAchievement(const char* identifier, float percentComplete)
{
    const std::string achievement = TextOrEmpty(identifier);
    Service().Post([achievement, percentComplete] { Service().ReportAchievement(achievement, percentComplete); });
}

void _gameCenterGetAchievements()
{
    Service().Post([] { Service().GetAchievements(); });
}

void _gameCenterResetAchievements()
{
    Service().Post([] { Service().ResetAchievements(); });
}

void _gameCenterShowAchievements()
{
    Service().Post([] { Service().ShowAchievements(); });
}

void _gameCenterRetrieveAchievementMetadata()
{
    Service().Post([] { Service().RetrieveAchievementMetadata(); });
}

void _gameCenterMultiplayerShowFriendRequestController()
{
    Service().Post(
        []
        {
            ShowGameServiceView("Friend request", {"Friends cannot be added to this local service."},
                                [] {
                                    NativeSendMessage("GameCenterMultiplayerManager",
                                                      "friendRequestComposeViewControllerDidFinish", "");
                                });
        });
}

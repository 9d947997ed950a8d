// LocalGameService: our game service for the local player: the player, leaderboards and
// achievements in one SQLite file of the persistent data folder. The GameCenter entry points queue
// their requests here; Pump answers them with native messages to "GameCenterManager", so an answer
// never arrives inside the call that asked for it.
//
// The local player always exists: its identifier is made once per store, its alias comes from
// --player-name (else the user's login name). A catalogue ("GameService.json" in the Data folder)
// lists the boards (identifier, title, "ascending" or "descending" order) and the achievements
// (identifier, title, descriptions, points, hidden); without one any identifier goes and boards
// rank descending. Every score is kept; queries rank each player's best in the time scope (0 the
// last 24 hours, 1 the last 7 days, 2 all time). An achievement keeps its highest percent and is
// complete from 100.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

class LocalGameService
{
public:
    LocalGameService() = default;
    ~LocalGameService();

    // Queues a request for the next pump.
    void Post(std::function<void()> request);
    // Runs the requests queued before this pump, in order; requests they queue wait for the next.
    void Pump();
    // Closes the store and forgets the player, as the end of a run does; queued requests are dropped.
    void Close();

    // Immediate answers.
    bool IsAuthenticated() const { return m_Authenticated; }
    const std::string& GetPlayerId() const { return m_PlayerId; }
    const std::string& GetAlias() const { return m_Alias; }

    // Requests, run by the pump; each answers with its messages.
    void Authenticate();
    void RetrieveFriends();
    void LoadPlayerData(const std::string& joinedPlayerIds);
    void LoadCategoryTitles();
    void ReportScore(int64_t score, const std::string& category);
    void RetrieveScores(bool friendsOnly, int timeScope, int firstRank, int rankCount, const std::string& category);
    void RetrieveScoresForPlayer(const std::string& playerId, const std::string& category);
    void ReportAchievement(const std::string& identifier, float percent);
    void GetAchievements();
    void ResetAchievements();
    void RetrieveAchievementMetadata();
    void ShowLeaderboard(int timeScope, const std::string& category);
    void ShowAchievements();

    // The board a request without category means: the catalogue's first; "" without a catalogue.
    std::string GetDefaultCategory();

private:
    struct Board
    {
        std::string m_Identifier;
        std::string m_Title;
        bool m_Ascending = false; // lower values rank first (times)
    };
    struct AchievementInfo
    {
        std::string m_Identifier;
        std::string m_Title;
        std::string m_AchievedDescription;
        std::string m_UnachievedDescription;
        int m_Points = 0;
        bool m_Hidden = false;
    };
    struct HeldAchievement
    {
        std::string m_Identifier;
        double m_Percent = 0.0;
        double m_Date = 0.0; // seconds since 1970
    };
    struct RankedScore
    {
        std::string m_PlayerId;
        std::string m_Alias;
        std::string m_Category;
        int64_t m_Value = 0;
        double m_Date = 0.0;
        int m_Rank = 0;
    };

    // Opens the store and makes the local player; false with the reason.
    bool Open(std::string& error);
    // Reads the catalogue once per run.
    void LoadCatalogue();
    const Board* FindBoard(const std::string& identifier) const;
    const AchievementInfo* FindAchievement(const std::string& identifier) const;
    // Every player's best score of the board since `since`, ranked from 1.
    bool RankBoard(const std::string& category, double since, std::vector<RankedScore>& ranked, std::string& error);
    // The store's error after a failed statement, logged with what was being done.
    std::string Fail(const std::string& what);
    std::string ScoresJson(const std::vector<RankedScore>& scores) const;
    std::string HeldAchievementsJson() const;

    std::vector<std::function<void()>> m_Requests;
    sqlite3* m_Store = nullptr;
    bool m_Authenticated = false;
    std::string m_PlayerId;
    std::string m_Alias;
    std::vector<HeldAchievement> m_Held; // loaded at authentication and reported since, by identifier order
    bool m_CatalogueLoaded = false;
    bool m_HasCatalogue = false;
    std::vector<Board> m_Boards;
    std::vector<AchievementInfo> m_AchievementInfos;
};

LocalGameService& GetLocalGameService();

// The time scope's earliest date (seconds since 1970) before `now`: 0 a day, 1 a week, else all.
double GetTimeScopeStart(int timeScope, double now);

// LocalGameService: the request queue, the store and the answers.
#include "External/gameservice/LocalGameService.h"

#include "External/gameservice/GameServiceClient.h"
#include "External/gameservice/GameServiceText.h"
#include "External/gameservice/GameServiceViews.h"
#include "Runtime/Misc/Application.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace
{
const char* const kManagerObject = "GameCenterManager";
const char* const kStoreFileName = "GameService.sqlite";
const char* const kCatalogueFileName = "GameService.json";
const char* const kNotAuthenticated = "The local player is not authenticated.";
// Scores retrieved per request, as the platform's service allows.
const int kMaxRankCount = 100;
// Rows a leaderboard view shows per board.
const int kViewRows = 10;

const char* const kSchema = "PRAGMA journal_mode = WAL;"
                            "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, alias TEXT NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS scores (player TEXT NOT NULL, category TEXT NOT NULL,"
                            " value INTEGER NOT NULL, date REAL NOT NULL);"
                            "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (category, date);"
                            "CREATE TABLE IF NOT EXISTS achievements (player TEXT NOT NULL, identifier TEXT NOT NULL,"
                            " percent REAL NOT NULL, date REAL NOT NULL, PRIMARY KEY (player, identifier));";

void Answer(const char* method, const std::string& argument)
{
    NativeSendMessage(kManagerObject, method, argument.c_str());
}

double NowSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string FormatDate(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", seconds);
    return text;
}

// One prepared statement, finalized when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3* store, const char* sql)
    {
        if (sqlite3_prepare_v2(store, sql, -1, &m_Statement, nullptr) != SQLITE_OK)
            m_Statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_Statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return m_Statement != nullptr; }
    Statement& Bind(int index, const std::string& text)
    {
        sqlite3_bind_text(m_Statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int64_t value)
    {
        sqlite3_bind_int64(m_Statement, index, value);
        return *this;
    }
    Statement& Bind(int index, double value)
    {
        sqlite3_bind_double(m_Statement, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_Statement != nullptr ? sqlite3_step(m_Statement) : SQLITE_ERROR; }
    std::string Text(int column) const
    {
        const unsigned char* text = sqlite3_column_text(m_Statement, column);
        return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(m_Statement, column); }
    double Real(int column) const { return sqlite3_column_double(m_Statement, column); }

private:
    sqlite3_stmt* m_Statement = nullptr;
};

// The alias when --player-name gives none: the user's login name, if it is fit to show.
std::string DefaultAlias()
{
    std::string name;
    if (const passwd* entry = getpwuid(getuid()))
        name = entry->pw_name != nullptr ? entry->pw_name : "";
    const bool fit =
        !name.empty() && name.size() <= kMaxPlayerNameBytes && IsValidUTF8(name) &&
        std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
    return fit ? name : std::string("Player");
}

std::string MakePlayerId()
{
    std::random_device device;
    std::uniform_int_distribution<uint64_t> digits(1000000000ULL, 9999999999ULL);
    return "G:" + std::to_string(digits(device));
}
} // namespace

double GetTimeScopeStart(int timeScope, double now)
{
    if (timeScope == 0)
        return now - 24.0 * 3600.0;
    if (timeScope == 1)
        return now - 7.0 * 24.0 * 3600.0;
    return -INFINITY;
}

LocalGameService::~LocalGameService()
{
    sqlite3_close(m_Store);
}

void LocalGameService::Post(std::function<void()> request)
{
    m_Requests.push_back(std::move(request));
}

void LocalGameService::Pump()
{
    std::vector<std::function<void()>> requests;
    requests.swap(m_Requests);
    for (std::function<void()>& request : requests)
        request();
}

void LocalGameService::Close()
{
    m_Requests.clear();
    sqlite3_close(m_Store);
    m_Store = nullptr;
    m_Authenticated = false;
    m_PlayerId.clear();
    m_Alias.clear();
    m_Held.clear();
    m_CatalogueLoaded = false;
    m_HasCatalogue = false;
    m_Boards.clear();
    m_AchievementInfos.clear();
}

std::string LocalGameService::Fail(const std::string& what)
{
    const std::string reason = m_Store != nullptr ? sqlite3_errmsg(m_Store) : "the store is not open";
    ErrorString("Game service: cannot " + what + ": " + reason);
    return reason;
}

bool LocalGameService::Open(std::string& error)
{
    if (m_Store != nullptr)
        return true;
    std::string path = GetGameServiceOptions().m_StorePath;
    if (path.empty())
    {
        const std::string folder = Application::GetPersistentDataPath();
        if (folder.empty())
        {
            error = "There is no persistent data folder for the game service's store.";
            ErrorString("Game service: " + error);
            return false;
        }
        path = JoinPath(folder, kStoreFileName);
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_Store, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_Store, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        error = Fail("open the store " + path);
        sqlite3_close(m_Store);
        m_Store = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_Store, 2000);

    // The local player's identifier is made once per store; the alias follows the options.
    std::string playerId;
    {
        Statement select(m_Store, "SELECT value FROM meta WHERE key = 'playerId'");
        if (select.Step() == SQLITE_ROW)
            playerId = select.Text(0);
    }
    if (playerId.empty())
    {
        playerId = MakePlayerId();
        Statement insert(m_Store, "INSERT INTO meta (key, value) VALUES ('playerId', ?)");
        if (insert.Bind(1, playerId).Step() != SQLITE_DONE)
        {
            error = Fail("make the local player in " + path);
            sqlite3_close(m_Store);
            m_Store = nullptr;
            return false;
        }
    }
    const std::string& name = GetGameServiceOptions().m_PlayerName;
    const std::string alias = name.empty() ? DefaultAlias() : name;
    Statement upsert(m_Store, "INSERT INTO players (id, alias) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET alias = "
                              "excluded.alias");
    if (upsert.Bind(1, playerId).Bind(2, alias).Step() != SQLITE_DONE)
    {
        error = Fail("name the local player in " + path);
        sqlite3_close(m_Store);
        m_Store = nullptr;
        return false;
    }
    m_PlayerId = playerId;
    m_Alias = alias;
    return true;
}

void LocalGameService::LoadCatalogue()
{
    if (m_CatalogueLoaded)
        return;
    m_CatalogueLoaded = true;
    std::string path = GetGameServiceOptions().m_CataloguePath;
    if (path.empty())
        path = JoinPath(GetBaseDirectory(), kCatalogueFileName);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return; // no catalogue: any identifier goes
    const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
    const auto text = [](const nlohmann::json& object, const char* key)
    {
        const nlohmann::json::const_iterator found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    bool fit = catalogue.is_object() && catalogue.value("boards", nlohmann::json()).is_array() &&
               catalogue.value("achievements", nlohmann::json()).is_array();
    std::vector<Board> boards;
    std::vector<AchievementInfo> achievements;
    for (const nlohmann::json& entry : fit ? catalogue["boards"] : nlohmann::json::array())
    {
        Board board;
        board.m_Identifier = entry.is_object() ? text(entry, "identifier") : std::string();
        board.m_Title = entry.is_object() ? text(entry, "title") : std::string();
        const std::string order = entry.is_object() ? text(entry, "order") : std::string();
        board.m_Ascending = order == "ascending";
        fit = fit && !board.m_Identifier.empty() && (order == "ascending" || order == "descending");
        boards.push_back(board);
    }
    for (const nlohmann::json& entry : fit ? catalogue["achievements"] : nlohmann::json::array())
    {
        AchievementInfo info;
        if (!entry.is_object())
        {
            fit = false;
            break;
        }
        info.m_Identifier = text(entry, "identifier");
        info.m_Title = text(entry, "title");
        info.m_AchievedDescription = text(entry, "achievedDescription");
        info.m_UnachievedDescription = text(entry, "unachievedDescription");
        const nlohmann::json points = entry.value("points", nlohmann::json());
        const nlohmann::json hidden = entry.value("hidden", nlohmann::json());
        fit = fit && !info.m_Identifier.empty() && points.is_number_integer() && points.get<int64_t>() >= 0 &&
              points.get<int64_t>() <= INT_MAX && hidden.is_boolean();
        if (!fit)
            break;
        info.m_Points = points.get<int>();
        info.m_Hidden = hidden.get<bool>();
        achievements.push_back(info);
    }
    if (!fit)
    {
        ErrorString("Game service: the catalogue " + path +
                    " is not {\"boards\": [{\"identifier\", \"title\", \"order\": \"ascending\" or \"descending\"}], "
                    "\"achievements\": [{\"identifier\", \"title\", \"achievedDescription\", "
                    "\"unachievedDescription\", \"points\", \"hidden\"}]}; any identifier goes");
        return;
    }
    m_HasCatalogue = true;
    m_Boards = std::move(boards);
    m_AchievementInfos = std::move(achievements);
}

const LocalGameService::Board* LocalGameService::FindBoard(const std::string& identifier) const
{
    for (const Board& board : m_Boards)
        if (board.m_Identifier == identifier)
            return &board;
    return nullptr;
}

const LocalGameService::AchievementInfo* LocalGameService::FindAchievement(const std::string& identifier) const
{
    for (const AchievementInfo& info : m_AchievementInfos)
        if (info.m_Identifier == identifier)
            return &info;
    return nullptr;
}

std::string LocalGameService::GetDefaultCategory()
{
    LoadCatalogue();
    return m_Boards.empty() ? std::string() : m_Boards.front().m_Identifier;
}

void LocalGameService::Authenticate()
{
    if (m_Authenticated)
        return; // no change of state, nothing to tell
    LoadCatalogue();
    std::string error;
    if (!Open(error))
    {
        Answer("playerAuthenticationFailed", error);
        return;
    }
    std::vector<HeldAchievement> held;
    Statement select(m_Store,
                     "SELECT identifier, percent, date FROM achievements WHERE player = ? ORDER BY identifier");
    select.Bind(1, m_PlayerId);
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        held.push_back({select.Text(0), select.Real(1), select.Real(2)});
    if (step != SQLITE_DONE)
    {
        Answer("playerAuthenticationFailed", Fail("read the local player's achievements"));
        return;
    }
    m_Held = std::move(held);
    m_Authenticated = true;
    Answer("playerDidAuthenticate", m_Alias);
    Answer("achievementsDidLoad", HeldAchievementsJson());
}

void LocalGameService::RetrieveFriends()
{
    // A local service has no friends to offer.
    if (m_Authenticated)
        Answer("loadPlayerDataDidLoad", "[]");
}

void LocalGameService::LoadPlayerData(const std::string& joinedPlayerIds)
{
    if (!m_Authenticated)
    {
        Answer("loadPlayerDataDidFail", kNotAuthenticated);
        return;
    }
    // The players the store knows, in the order asked; unknown identifiers are left out.
    std::string json = "[";
    for (const std::string& playerId : SplitIdentifierList(joinedPlayerIds))
    {
        Statement select(m_Store, "SELECT alias FROM players WHERE id = ?");
        if (select.Bind(1, playerId).Step() != SQLITE_ROW)
            continue;
        if (json.size() > 1)
            json += ',';
        json += "{\"playerId\":";
        AppendJsonString(json, playerId);
        json += ",\"alias\":";
        AppendJsonString(json, select.Text(0));
        json += ",\"isFriend\":false}";
    }
    json += ']';
    Answer("loadPlayerDataDidLoad", json);
}

void LocalGameService::LoadCategoryTitles()
{
    if (!m_Authenticated)
    {
        Answer("loadCategoryTitlesDidFail", kNotAuthenticated);
        return;
    }
    LoadCatalogue();
    // Title to identifier; without a catalogue the boards scored so far, titled by identifier.
    std::vector<std::pair<std::string, std::string>> titles;
    if (m_HasCatalogue)
    {
        for (const Board& board : m_Boards)
            titles.emplace_back(board.m_Title, board.m_Identifier);
    }
    else
    {
        Statement select(m_Store, "SELECT DISTINCT category FROM scores ORDER BY category");
        while (select.Step() == SQLITE_ROW)
            titles.emplace_back(select.Text(0), select.Text(0));
    }
    std::string json = "{";
    for (const std::pair<std::string, std::string>& title : titles)
    {
        if (json.size() > 1)
            json += ',';
        AppendJsonString(json, title.first);
        json += ':';
        AppendJsonString(json, title.second);
    }
    json += '}';
    Answer("categoriesDidLoad", json);
}

void LocalGameService::ReportScore(int64_t score, const std::string& category)
{
    if (!m_Authenticated)
    {
        Answer("reportScoreDidFail", category);
        return;
    }
    // Scores travel to the scripts as 32-bit integers: a wider one would be kept as a value no
    // later list could be read with.
    if (score < INT32_MIN || score > INT32_MAX)
    {
        ErrorString("Game service: the score " + std::to_string(score) + " for \"" + category +
                    "\" does not fit 32 bits; it is not kept");
        Answer("reportScoreDidFail", category);
        return;
    }
    LoadCatalogue();
    if (m_HasCatalogue && FindBoard(category) == nullptr)
    {
        ErrorString("Game service: there is no leaderboard \"" + category + "\"");
        Answer("reportScoreDidFail", category);
        return;
    }
    Statement insert(m_Store, "INSERT INTO scores (player, category, value, date) VALUES (?, ?, ?, ?)");
    if (insert.Bind(1, m_PlayerId).Bind(2, category).Bind(3, score).Bind(4, NowSeconds()).Step() != SQLITE_DONE)
    {
        Fail("keep a score");
        Answer("reportScoreDidFail", category);
        return;
    }
    Answer("reportScoreDidFinish", category);
}

bool LocalGameService::RankBoard(const std::string& category, double since, std::vector<RankedScore>& ranked,
                                 std::string& error)
{
    ranked.clear();
    const Board* board = FindBoard(category);
    const bool ascending = board != nullptr && board->m_Ascending;
    // SQLite takes the bare columns of an aggregate from the row holding the MIN or MAX: the date
    // is that of the best score; the earlier of equal bests ranks first.
    const char* sql = ascending ? "SELECT s.player, p.alias, MIN(s.value), s.date FROM scores s LEFT JOIN players p ON "
                                  "p.id = s.player WHERE s.category = ? AND s.date >= ? GROUP BY s.player"
                                : "SELECT s.player, p.alias, MAX(s.value), s.date FROM scores s LEFT JOIN players p ON "
                                  "p.id = s.player WHERE s.category = ? AND s.date >= ? GROUP BY s.player";
    Statement select(m_Store, sql);
    select.Bind(1, category).Bind(2, since);
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        ranked.push_back({select.Text(0), select.Text(1), category, select.Int(2), select.Real(3), 0});
    if (step != SQLITE_DONE)
    {
        error = Fail("rank the scores of \"" + category + "\"");
        return false;
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [ascending](const RankedScore& a, const RankedScore& b)
                     {
                         if (a.m_Value != b.m_Value)
                             return ascending ? a.m_Value < b.m_Value : a.m_Value > b.m_Value;
                         return a.m_Date < b.m_Date;
                     });
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i].m_Rank = static_cast<int>(i) + 1;
    return true;
}

std::string LocalGameService::ScoresJson(const std::vector<RankedScore>& scores) const
{
    std::string json = "[";
    for (const RankedScore& score : scores)
    {
        if (json.size() > 1)
            json += ',';
        json += "{\"category\":";
        AppendJsonString(json, score.m_Category);
        json += ",\"date\":" + FormatDate(score.m_Date) + ",\"formattedValue\":";
        AppendJsonString(json, std::to_string(score.m_Value));
        json += ",\"playerId\":";
        AppendJsonString(json, score.m_PlayerId);
        json +=
            ",\"rank\":" + std::to_string(score.m_Rank) + ",\"value\":" + std::to_string(score.m_Value) + ",\"alias\":";
        AppendJsonString(json, score.m_Alias);
        // Our client always knows its players: every score carries the alias and friendship.
        json += ",\"isFriend\":false}";
    }
    json += ']';
    return json;
}

void LocalGameService::RetrieveScores(bool friendsOnly, int timeScope, int firstRank, int rankCount,
                                      const std::string& category)
{
    if (!m_Authenticated)
    {
        Answer("retrieveScoresDidFail", kNotAuthenticated);
        return;
    }
    if (category.empty())
    {
        Answer("retrieveScoresDidFail", "There is no leaderboard to retrieve scores from.");
        return;
    }
    if (firstRank < 1 || rankCount < 1 || rankCount > kMaxRankCount)
    {
        Answer("retrieveScoresDidFail",
               "The ranks must start from 1 and number 1 to " + std::to_string(kMaxRankCount) + ".");
        return;
    }
    std::vector<RankedScore> ranked;
    std::string error;
    if (!RankBoard(category, GetTimeScopeStart(timeScope, NowSeconds()), ranked, error))
    {
        Answer("retrieveScoresDidFail", error);
        return;
    }
    // The local player's friends are nobody but itself.
    if (friendsOnly)
        ranked.erase(std::remove_if(ranked.begin(), ranked.end(),
                                    [this](const RankedScore& s) { return s.m_PlayerId != m_PlayerId; }),
                     ranked.end());
    std::vector<RankedScore> page;
    for (const RankedScore& score : ranked)
    {
        if (score.m_Rank >= firstRank && score.m_Rank - firstRank < rankCount)
            page.push_back(score);
    }
    Answer("retrieveScoresDidLoad", ScoresJson(page));
}

void LocalGameService::RetrieveScoresForPlayer(const std::string& playerId, const std::string& category)
{
    if (!m_Authenticated)
    {
        Answer("retrieveScoresForPlayerIdDidFail", kNotAuthenticated);
        return;
    }
    // The player's all-time best of each board (or the one asked for), ranked among all players.
    std::vector<std::string> categories;
    if (!category.empty())
        categories.push_back(category);
    else
    {
        Statement select(m_Store, "SELECT DISTINCT category FROM scores WHERE player = ? ORDER BY category");
        select.Bind(1, playerId);
        while (select.Step() == SQLITE_ROW)
            categories.push_back(select.Text(0));
    }
    std::vector<RankedScore> found;
    for (const std::string& board : categories)
    {
        std::vector<RankedScore> ranked;
        std::string error;
        if (!RankBoard(board, -INFINITY, ranked, error))
        {
            Answer("retrieveScoresForPlayerIdDidFail", error);
            return;
        }
        for (const RankedScore& score : ranked)
            if (score.m_PlayerId == playerId)
                found.push_back(score);
    }
    Answer("retrieveScoresForPlayerIdDidLoad", ScoresJson(found));
}

std::string LocalGameService::HeldAchievementsJson() const
{
    std::string json = "[";
    for (const HeldAchievement& held : m_Held)
    {
        const AchievementInfo* info = FindAchievement(held.m_Identifier);
        if (json.size() > 1)
            json += ',';
        json += "{\"identifier\":";
        AppendJsonString(json, held.m_Identifier);
        // The platform's service reports whole percents.
        const int percent = static_cast<int>(std::floor(held.m_Percent));
        json += std::string(",\"hidden\":") + (info != nullptr && info->m_Hidden ? "true" : "false") +
                ",\"completed\":" + (held.m_Percent >= 100.0 ? "true" : "false") +
                ",\"percentComplete\":" + std::to_string(percent) + ",\"lastReportedDate\":" + FormatDate(held.m_Date) +
                "}";
    }
    json += ']';
    return json;
}

void LocalGameService::ReportAchievement(const std::string& identifier, float percent)
{
    if (!m_Authenticated)
    {
        Answer("reportAchievementDidFail", kNotAuthenticated);
        return;
    }
    LoadCatalogue();
    if (identifier.empty() || (m_HasCatalogue && FindAchievement(identifier) == nullptr))
    {
        ErrorString("Game service: there is no achievement \"" + identifier + "\"");
        Answer("reportAchievementDidFail", "There is no achievement \"" + identifier + "\".");
        return;
    }
    if (!std::isfinite(percent) || percent < 0.0f)
    {
        Answer("reportAchievementDidFail", "The percent complete of \"" + identifier + "\" must be from 0 to 100.");
        return;
    }
    const double kept = std::min(static_cast<double>(percent), 100.0);
    const double now = NowSeconds();
    // The highest percent stays; a lower report changes nothing but still succeeds.
    Statement upsert(m_Store, "INSERT INTO achievements (player, identifier, percent, date) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (player, identifier) DO UPDATE SET percent = excluded.percent, "
                              "date = excluded.date WHERE excluded.percent > achievements.percent");
    if (upsert.Bind(1, m_PlayerId).Bind(2, identifier).Bind(3, kept).Bind(4, now).Step() != SQLITE_DONE)
    {
        Answer("reportAchievementDidFail", Fail("keep the achievement \"" + identifier + "\""));
        return;
    }
    std::vector<HeldAchievement>::iterator held = std::find_if(
        m_Held.begin(), m_Held.end(), [&](const HeldAchievement& h) { return h.m_Identifier == identifier; });
    if (held == m_Held.end())
    {
        m_Held.push_back({identifier, kept, now});
        std::sort(m_Held.begin(), m_Held.end(),
                  [](const HeldAchievement& a, const HeldAchievement& b) { return a.m_Identifier < b.m_Identifier; });
    }
    else if (kept > held->m_Percent)
    {
        held->m_Percent = kept;
        held->m_Date = now;
    }
    Answer("reportAchievementDidFinish", identifier);
}

void LocalGameService::GetAchievements()
{
    Answer("achievementsDidLoad", HeldAchievementsJson());
}

void LocalGameService::ResetAchievements()
{
    if (!m_Authenticated)
    {
        Answer("resetAchievementsDidFail", kNotAuthenticated);
        return;
    }
    Statement erase(m_Store, "DELETE FROM achievements WHERE player = ?");
    if (erase.Bind(1, m_PlayerId).Step() != SQLITE_DONE)
    {
        Answer("resetAchievementsDidFail", Fail("reset the achievements"));
        return;
    }
    m_Held.clear();
    Answer("resetAchievementsDidFinish", "");
}

void LocalGameService::RetrieveAchievementMetadata()
{
    LoadCatalogue();
    std::string json = "[";
    for (const AchievementInfo& info : m_AchievementInfos)
    {
        if (json.size() > 1)
            json += ',';
        json += "{\"identifier\":";
        AppendJsonString(json, info.m_Identifier);
        json += ",\"achievedDescription\":";
        AppendJsonString(json, info.m_AchievedDescription);
        json += ",\"unachievedDescription\":";
        AppendJsonString(json, info.m_UnachievedDescription);
        json += std::string(",\"hidden\":") + (info.m_Hidden ? "true" : "false") +
                ",\"maximumPoints\":" + std::to_string(info.m_Points) + ",\"title\":";
        AppendJsonString(json, info.m_Title);
        json += '}';
    }
    json += ']';
    Answer("achievementMetadataDidLoad", json);
}

void LocalGameService::ShowLeaderboard(int timeScope, const std::string& category)
{
    LoadCatalogue();
    const char* scope = timeScope == 0 ? "today" : timeScope == 1 ? "this week" : "all time";
    std::vector<std::string> rows;
    if (!m_Authenticated)
        rows.push_back("Not signed in.");
    else
    {
        std::vector<std::string> boards;
        if (!category.empty())
            boards.push_back(category);
        else if (m_HasCatalogue)
            for (const Board& board : m_Boards)
                boards.push_back(board.m_Identifier);
        else
        {
            Statement select(m_Store, "SELECT DISTINCT category FROM scores ORDER BY category");
            while (select.Step() == SQLITE_ROW)
                boards.push_back(select.Text(0));
        }
        const double since = GetTimeScopeStart(timeScope, NowSeconds());
        for (const std::string& identifier : boards)
        {
            const Board* board = FindBoard(identifier);
            rows.push_back(board != nullptr && !board->m_Title.empty() ? board->m_Title : identifier);
            std::vector<RankedScore> ranked;
            std::string error;
            if (!RankBoard(identifier, since, ranked, error))
                rows.push_back("  (" + error + ")");
            else if (ranked.empty())
                rows.push_back("  no scores");
            for (size_t i = 0; i < ranked.size() && i < static_cast<size_t>(kViewRows); ++i)
                rows.push_back("  " + std::to_string(ranked[i].m_Rank) + ". " + ranked[i].m_Alias + " " +
                               std::to_string(ranked[i].m_Value));
        }
    }
    ShowGameServiceView(std::string("Leaderboards, ") + scope, rows);
}

void LocalGameService::ShowAchievements()
{
    LoadCatalogue();
    std::vector<std::string> rows;
    if (!m_Authenticated)
        rows.push_back("Not signed in.");
    else if (m_HasCatalogue)
    {
        for (const AchievementInfo& info : m_AchievementInfos)
        {
            const std::vector<HeldAchievement>::const_iterator held =
                std::find_if(m_Held.begin(), m_Held.end(),
                             [&](const HeldAchievement& h) { return h.m_Identifier == info.m_Identifier; });
            const double percent = held != m_Held.end() ? held->m_Percent : 0.0;
            if (info.m_Hidden && percent <= 0.0)
                continue;
            rows.push_back(info.m_Title + ": " +
                           (percent >= 100.0
                                ? info.m_AchievedDescription + " (" + std::to_string(info.m_Points) + " points)"
                                : info.m_UnachievedDescription + " " +
                                      std::to_string(static_cast<int>(std::floor(percent))) + "%"));
        }
    }
    else
    {
        for (const HeldAchievement& held : m_Held)
            rows.push_back(held.m_Identifier + ": " + std::to_string(static_cast<int>(std::floor(held.m_Percent))) +
                           "%");
    }
    ShowGameServiceView("Achievements", rows);
}

LocalGameService& GetLocalGameService()
{
    static LocalGameService s_Service;
    return s_Service;
}

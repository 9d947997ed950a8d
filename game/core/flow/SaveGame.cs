// Everything the game keeps between runs apart from the settings: what is needed to resume an
// interrupted event or competition, each discipline's best result, a ten-entry high-score table
// per discipline and one of competition totals. All of it lives in the preferences store under
// keys built from fixed texts and the member names of EventEnum and CurrentPlayerEnum.
// Stateless; main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

public static class SaveGame
{
    public const string FieldSeparator = "|";

    public const string ResumePlayTypeKey = "Resume.PlayType";
    public const string ResumeEventKey = "Resume.Event";
    public const string ResumeModeKey = "Resume.Mode";
    public const string ResumePlayerKey = "Resume.Player";
    public const string ProfileIndexSuffix = ".Athlete";
    public const string ProfileNameSuffix = ".Name";
    // {0}: event, {1}: player.
    public const string AttemptPrefixFormat = "Attempts.{0}.{1}";
    public const string AttemptCountSuffix = ".Count";
    public const string AttemptValueInfix = ".Value";
    public const string AttemptSuccessInfix = ".Success";
    // {0}: event.
    public const string BestResultFormat = "Best.{0}";
    // {0}: event, {1}: index.
    public const string HighScorePointsFormat = "HighScore.{0}.Points{1}";
    public const string HighScoreDetailFormat = "HighScore.{0}.Detail{1}";
    // {0}: index.
    public const string CompetitionPointsKeyFormat = "Competition.Points{0}";
    public const string CompetitionDetailKeyFormat = "Competition.Detail{0}";
    // {0}: index, {1}: player.
    public const string ProgressPointsFormat = "Progress.{1}.Points{0}";
    // {0}: index.
    public const string ProgrammeKeyFormat = "Programme.{0}";

    const int kTableSize = 10;
    const int kProgrammeLength = 5;
    // A player makes at most three attempts; a larger stored count is damage.
    const int kMaxStoredAttempts = 3;

    // Member names, looked up once: an enumeration's own text conversion is slow on this runtime.
    static readonly string[] s_EventNames = Enum.GetNames(typeof(EventEnum));
    static readonly string[] s_PlayerNames = Enum.GetNames(typeof(CurrentPlayerEnum));

    static IPreferences Store { get { return Preferences.Store; } }

    // Each change of the engine's store is a durable write: a value already stored is not written
    // again.
    static void SetInt(string key, int value)
    {
        if (!Store.HasKey(key) || Store.GetInt(key) != value)
            Store.SetInt(key, value);
    }

    static void SetFloat(string key, float value)
    {
        if (!Store.HasKey(key) || Store.GetFloat(key) != value)
            Store.SetFloat(key, value);
    }

    static void SetString(string key, string value)
    {
        if (!Store.HasKey(key) || Store.GetString(key) != value)
            Store.SetString(key, value);
    }

    static void DeleteKey(string key)
    {
        if (Store.HasKey(key))
            Store.DeleteKey(key);
    }

    static string Name(EventEnum gameEvent)
    {
        int index = (int)gameEvent;
        return index >= 0 && index < s_EventNames.Length ? s_EventNames[index] : gameEvent.ToString();
    }

    static string Name(CurrentPlayerEnum player)
    {
        int index = (int)player;
        return index >= 0 && index < s_PlayerNames.Length ? s_PlayerNames[index] : player.ToString();
    }

    static string Key(string format, object first)
    {
        return string.Format(CultureInfo.InvariantCulture, format, first);
    }

    static string Key(string format, object first, object second)
    {
        return string.Format(CultureInfo.InvariantCulture, format, first, second);
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    public static void SaveResumeInfo(int resumePlayer)
    {
        GameSession session = GameSession.Instance;
        SetInt(ResumePlayTypeKey, (int)session.PlayType);
        SetInt(ResumeEventKey, (int)session.CurrentEvent);
        SetInt(ResumeModeKey, (int)session.GameMode);
        SetInt(ResumePlayerKey, resumePlayer);
        SaveProfile(session.PlayerOneProfile, CurrentPlayerEnum.PlayerOne);
        if (session.GameMode != GameModeEnum.SharedDevice)
            return;
        if (session.PlayerTwoProfile != null)
            SaveProfile(session.PlayerTwoProfile, CurrentPlayerEnum.PlayerTwo);
        else
            GameLog.Print("Game: player two has no profile to save");
    }

    // False, with a log line and the session unchanged, when a stored value is none of its kind
    // (a damaged saved game).
    public static bool LoadResumeInfo()
    {
        int playType = Store.GetInt(ResumePlayTypeKey);
        int gameEvent = Store.GetInt(ResumeEventKey);
        int mode = Store.GetInt(ResumeModeKey);
        int player = Store.GetInt(ResumePlayerKey);
        if (!Enum.IsDefined(typeof(PlayTypeEnum), playType) || !Enum.IsDefined(typeof(EventEnum), gameEvent) ||
            !Enum.IsDefined(typeof(GameModeEnum), mode) || !Enum.IsDefined(typeof(CurrentPlayerEnum), player))
        {
            GameLog.Print("Game: the saved game is damaged (play type " + Decimal(playType) + ", event " +
                          Decimal(gameEvent) + ", mode " + Decimal(mode) + ", player " + Decimal(player) + ")");
            return false;
        }
        GameSession session = GameSession.Instance;
        session.PlayType = (PlayTypeEnum)playType;
        session.CurrentEvent = (EventEnum)gameEvent;
        session.GameMode = (GameModeEnum)mode;
        session.CurrentPlayer = (CurrentPlayerEnum)player;
        session.PlayerOneProfile = LoadProfile(CurrentPlayerEnum.PlayerOne);
        if (session.GameMode == GameModeEnum.SharedDevice)
            session.PlayerTwoProfile = LoadProfile(CurrentPlayerEnum.PlayerTwo);
        return true;
    }

    public static void SaveProfile(PlayerProfile profile, CurrentPlayerEnum player)
    {
        SetInt(Name(player) + ProfileIndexSuffix, profile.AthleteIndex);
        SetString(Name(player) + ProfileNameSuffix, profile.PlayerName);
    }

    public static PlayerProfile LoadProfile(CurrentPlayerEnum player)
    {
        return new PlayerProfile(Store.GetInt(Name(player) + ProfileIndexSuffix), Store.GetString(Name(player) + ProfileNameSuffix));
    }

    public static void SaveAttempts(Dictionary<int, ValueSuccessAttempt> table, EventEnum gameEvent,
                                    CurrentPlayerEnum player)
    {
        string prefix = Key(AttemptPrefixFormat, Name(gameEvent), Name(player));
        SetInt(prefix + AttemptCountSuffix, table.Count);
        for (int number = 1; number <= table.Count; ++number)
        {
            ValueSuccessAttempt attempt;
            if (!table.TryGetValue(number, out attempt))
                continue;
            SetFloat(prefix + AttemptValueInfix + Decimal(number), attempt.Value);
            SetInt(prefix + AttemptSuccessInfix + Decimal(number), PrefsConvert.BoolToInt(attempt.Success));
        }
    }

    public static Dictionary<int, ValueSuccessAttempt> LoadAttempts(EventEnum gameEvent, CurrentPlayerEnum player)
    {
        string prefix = Key(AttemptPrefixFormat, Name(gameEvent), Name(player));
        int count = Store.GetInt(prefix + AttemptCountSuffix);
        if (count < 0 || count > kMaxStoredAttempts)
        {
            GameLog.Print("Game: stored attempt count " + Decimal(count) + " of " + gameEvent + " " + player +
                          " is out of range; reading " + (count < 0 ? 0 : kMaxStoredAttempts));
            count = count < 0 ? 0 : kMaxStoredAttempts;
        }
        Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt>();
        for (int number = 1; number <= count; ++number)
        {
            float value = Store.GetFloat(prefix + AttemptValueInfix + Decimal(number));
            bool success = PrefsConvert.IntToBool(Store.GetInt(prefix + AttemptSuccessInfix + Decimal(number)));
            table[number] = new ValueSuccessAttempt(value, success);
        }
        return table;
    }

    public static void SaveCompetitionPoints(CurrentPlayerEnum player, List<float> points)
    {
        for (int i = 0; i < kProgrammeLength; ++i)
        {
            string key = Key(ProgressPointsFormat, i, Name(player));
            if (i < points.Count)
                SetFloat(key, points[i]);
            else
                DeleteKey(key);
        }
    }

    public static List<float> LoadCompetitionPoints(CurrentPlayerEnum player)
    {
        List<float> points = new List<float>(kProgrammeLength);
        for (int i = 0; i < kProgrammeLength; ++i)
        {
            string key = Key(ProgressPointsFormat, i, Name(player));
            if (!Store.HasKey(key))
                break;
            points.Add(Store.GetFloat(key));
        }
        return points;
    }

    // Keys beyond the list are left as they are.
    public static void SaveProgramme(List<EventEnum> programme)
    {
        for (int i = 0; i < programme.Count; ++i)
            SetInt(Key(ProgrammeKeyFormat, i), (int)programme[i]);
    }

    public static List<EventEnum> LoadProgramme()
    {
        List<EventEnum> programme = new List<EventEnum>(kProgrammeLength);
        for (int i = 0; i < kProgrammeLength; ++i)
        {
            string key = Key(ProgrammeKeyFormat, i);
            if (!Store.HasKey(key))
                break;
            programme.Add((EventEnum)Store.GetInt(key));
        }
        return programme;
    }

    // 0 when the discipline has no best result yet.
    public static float GetBestResult(EventEnum gameEvent)
    {
        string key = Key(BestResultFormat, Name(gameEvent));
        if (!Store.HasKey(key))
        {
            GameLog.Print("Game: no best result of " + gameEvent + " yet");
            return 0.0f;
        }
        return Store.GetFloat(key);
    }

    // Times: lower is better.
    public static void UpdateBestTime(float time, EventEnum gameEvent)
    {
        float best = GetBestResult(gameEvent);
        if (best == 0.0f || time < best)
            SetFloat(Key(BestResultFormat, Name(gameEvent)), time);
    }

    // Distances and heights: higher is better.
    public static void UpdateBestDistance(float value, EventEnum gameEvent)
    {
        float best = GetBestResult(gameEvent);
        if (best == 0.0f || value > best)
            SetFloat(Key(BestResultFormat, Name(gameEvent)), value);
    }

    public static void SubmitHighScore(int points, string detail, EventEnum gameEvent)
    {
        List<HighScoreEntry> table = LoadHighScores(gameEvent);
        table.Add(new HighScoreEntry(points, detail));
        table = SortHighScores(table);
        if (table.Count > kTableSize)
            table.RemoveAt(table.Count - 1);
        for (int i = 0; i < table.Count; ++i)
        {
            SetInt(Key(HighScorePointsFormat, Name(gameEvent), i), table[i].Points);
            SetString(Key(HighScoreDetailFormat, Name(gameEvent), i), table[i].Detail);
        }
    }

    public static List<HighScoreEntry> LoadHighScores(EventEnum gameEvent)
    {
        List<HighScoreEntry> table = new List<HighScoreEntry>(kTableSize + 1);
        for (int i = 0; i < kTableSize; ++i)
        {
            string pointsKey = Key(HighScorePointsFormat, Name(gameEvent), i);
            if (!Store.HasKey(pointsKey))
                break;
            table.Add(new HighScoreEntry(Store.GetInt(pointsKey), Store.GetString(Key(HighScoreDetailFormat, Name(gameEvent), i))));
        }
        return SortHighScores(table);
    }

    // Each point value is truncated before the sum.
    public static void SubmitCompetitionScore(List<float> points, List<EventEnum> programme)
    {
        string detail = ProgrammeText(programme);
        int total = 0;
        foreach (float value in points)
            total += (int)value;
        List<HighScoreEntry> table = LoadCompetitionScores();
        table.Add(new HighScoreEntry(total, detail));
        table = SortHighScores(table);
        if (table.Count > kTableSize)
            table.RemoveAt(table.Count - 1);
        for (int i = 0; i < table.Count; ++i)
        {
            SetInt(Key(CompetitionPointsKeyFormat, i), table[i].Points);
            SetString(Key(CompetitionDetailKeyFormat, i), table[i].Detail);
        }
    }

    public static List<HighScoreEntry> LoadCompetitionScores()
    {
        List<HighScoreEntry> table = new List<HighScoreEntry>(kTableSize + 1);
        for (int i = 0; i < kTableSize; ++i)
        {
            string pointsKey = Key(CompetitionPointsKeyFormat, i);
            if (!Store.HasKey(pointsKey))
                break;
            table.Add(new HighScoreEntry(Store.GetInt(pointsKey), Store.GetString(Key(CompetitionDetailKeyFormat, i))));
        }
        return SortHighScores(table);
    }

    // Each event's display name followed by the separator.
    public static string ProgrammeText(List<EventEnum> programme)
    {
        System.Text.StringBuilder text = new System.Text.StringBuilder();
        foreach (EventEnum gameEvent in programme)
            text.Append(PrefsConvert.EventDisplayName(gameEvent)).Append(FieldSeparator);
        return text.ToString();
    }

    // Highest points first; equal points keep their order.
    public static List<HighScoreEntry> SortHighScores(List<HighScoreEntry> entries)
    {
        List<HighScoreEntry> sorted = new List<HighScoreEntry>(entries.Count);
        foreach (HighScoreEntry entry in entries)
            sorted.Insert(FindInsertIndex(sorted, entry.Points), entry);
        return sorted;
    }

    // Before the first entry with strictly lower points, or at the end.
    public static int FindInsertIndex(List<HighScoreEntry> sorted, int points)
    {
        for (int i = 0; i < sorted.Count; ++i)
        {
            if (sorted[i].Points < points)
                return i;
        }
        return sorted.Count;
    }
}

// The base of every discipline's results component: keeps the players' attempts or run times
// during the event, submits each valid result to the game service and the stored records, and
// at the end of the event or competition computes the points, fills the high-score tables and
// reports the achievements that depend on points. A discipline supplies its points formula,
// result tiers and key texts; its start (DisciplineScoring's) sets GameFlow (subscribing
// EvaluateResults to the flow's state changes) and PerformanceModel, then calls this Start.
//
// Results go to this device's account only: in TwoDevices mode each device also submits the
// other player's results (to store them), which must not reach this device's leaderboards.
// Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

public abstract class RecordsManager : GameBehaviour, IEventResults
{
    const string kNotOverridden = "The discipline does not provide this result operation";

    public IGameFlow GameFlow { get; protected set; }
    public ResultHistory PerformanceModel { get; protected set; }
    public IGameCenterReporter Reporter { get; protected set; }
    public Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> AttemptTables { get; set; }
    public Dictionary<CurrentPlayerEnum, float> RunTimes { get; set; }
    public int EventPointsOne { get; set; }
    public int EventPointsTwo { get; set; }

    protected RecordsManager()
    {
        AttemptTables = new Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>>();
        RunTimes = new Dictionary<CurrentPlayerEnum, float>();
    }

    public virtual void Start()
    {
        Reporter = SceneLocator.FindGameCenterReporter();
    }

    // The discipline's summary of the player's results, stored with a high-score entry.
    public virtual string AttemptsText(CurrentPlayerEnum player)
    {
        throw new Exception(kNotOverridden);
    }

    // Achievement tier 0 to 3 of a field result.
    public virtual int TierForDistance(float value)
    {
        GameLog.Print("Records: this discipline has no distance tiers");
        return 0;
    }

    // Achievement tier 0 to 3 of a run time.
    public virtual int TierForTime(float time)
    {
        GameLog.Print("Records: this discipline has no time tiers");
        return 0;
    }

    public virtual int PointsForRun(CurrentPlayerEnum player)
    {
        throw new Exception(kNotOverridden);
    }

    public virtual int PointsForAttempts(CurrentPlayerEnum player)
    {
        throw new Exception(kNotOverridden);
    }

    public abstract string TargetText(CurrentPlayerEnum player);
    // Key prefixes of the discipline's value table.
    public abstract string RecordNameKey { get; }
    public abstract string RecordValueKey { get; }

    // A foul is stored but neither reported nor counted as a best result. A player without a
    // table raises before anything is reported or stored.
    public void SubmitAttempt(int attemptNumber, ValueSuccessAttempt attempt, CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table = AttemptTables[player];
        if (attempt.Success)
        {
            GameSession session = GameSession.Instance;
            GameLog.Print("Records: valid attempt " + attempt.Value.ToString(CultureInfo.InvariantCulture));
            bool ours = IsThisDevicesPlayer(player);
            if (ours)
                ScoreReports.Current.ReportEventScore(session.CurrentEvent, attempt.Value);
            SaveGame.UpdateBestDistance(attempt.Value, session.CurrentEvent);
            if (ours && Reporter != null)
                Reporter.ReportEventAchievements(TierForDistance(attempt.Value));
        }
        table[attemptNumber] = attempt;
    }

    public void SubmitRun(float time, CurrentPlayerEnum player)
    {
        GameSession session = GameSession.Instance;
        bool ours = IsThisDevicesPlayer(player);
        if (ours)
            ScoreReports.Current.ReportEventScore(session.CurrentEvent, time);
        SaveGame.UpdateBestTime(time, session.CurrentEvent);
        if (ours && Reporter != null)
            Reporter.ReportEventAchievements(TierForTime(time));
        RunTimes[player] = time;
    }

    // The largest valid value; 0 without one.
    public float BestValidAttempt(CurrentPlayerEnum player)
    {
        float best = 0.0f;
        bool found = false;
        foreach (ValueSuccessAttempt attempt in AttemptTables[player].Values)
        {
            if (attempt.Success && (!found || attempt.Value > best))
            {
                best = attempt.Value;
                found = true;
            }
        }
        return best;
    }

    public bool HasValidAttempt(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table;
        if (!AttemptTables.TryGetValue(player, out table))
            return false;
        foreach (ValueSuccessAttempt attempt in table.Values)
        {
            if (attempt.Success)
                return true;
        }
        return false;
    }

    public int Points(CurrentPlayerEnum player)
    {
        return GameSession.Instance.AttemptsRule() == 1 ? PointsForAttempts(player) : PointsForRun(player);
    }

    // The handler of the flow's state changes.
    public void EvaluateResults(GameState state)
    {
        GameSession session = GameSession.Instance;
        if (state == GameState.Welcome)
        {
            if (session.AttemptsRule() == 1)
            {
                AttemptTables = new Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>>();
                AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
                if (session.GameMode != GameModeEnum.SinglePlayer)
                    AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
            }
            return;
        }
        if (state == GameState.Presentation)
        {
            if (session.AttemptsRule() == 2)
                RunTimes = new Dictionary<CurrentPlayerEnum, float>();
            return;
        }
        if (GameFlow.CurrentState == GameState.EventOver)
            EvaluateEvent(session);
        else if (GameFlow.CurrentState == GameState.Standings && session.CompetitionIndex == 4)
            EvaluateCompetition(session);
    }

    void EvaluateEvent(GameSession session)
    {
        bool twoPlayers = session.GameMode != GameModeEnum.SinglePlayer;
        EventPointsOne = Points(CurrentPlayerEnum.PlayerOne);
        // With nothing chosen only player two's result enters the table.
        if (session.PlayType != PlayTypeEnum.Unchosen)
            SaveGame.SubmitHighScore(EventPointsOne, AttemptsText(CurrentPlayerEnum.PlayerOne),
                                     session.CurrentEvent);
        if (twoPlayers)
        {
            SaveGame.SubmitHighScore(Points(CurrentPlayerEnum.PlayerTwo), AttemptsText(CurrentPlayerEnum.PlayerTwo),
                                     session.CurrentEvent);
            EventPointsTwo = Points(CurrentPlayerEnum.PlayerTwo);
        }
        if (session.PlayType == PlayTypeEnum.SingleEvent && session.GameMode == GameModeEnum.TwoDevices &&
            Reporter != null)
        {
            Reporter.ReportAchievementTriple();
            ReportWin(session, EventPointsOne, EventPointsTwo);
        }
        if (session.PlayType == PlayTypeEnum.Competition)
        {
            session.PlayerOnePoints.Add(EventPointsOne);
            if (twoPlayers)
                session.PlayerTwoPoints.Add(EventPointsTwo);
        }
    }

    void EvaluateCompetition(GameSession session)
    {
        SaveGame.SubmitCompetitionScore(session.PlayerOnePoints, session.Programme);
        float totalOne = Sum(session.PlayerOnePoints);
        float total = totalOne;
        if (session.GameMode == GameModeEnum.TwoDevices)
        {
            float totalTwo = Sum(session.PlayerTwoPoints);
            if (Reporter != null)
            {
                Reporter.ReportAchievementTriple();
                ReportWin(session, totalOne, totalTwo);
            }
            if (ThisDevicesPlayer() == CurrentPlayerEnum.PlayerTwo)
                total = totalTwo;
        }
        ScoreReports.Current.ReportScore(total);
        if (Reporter == null)
            return;
        if (total > 4500.0f)
            Reporter.ReportCompetitionAchievement(3);
        else if (total > 3500.0f)
            Reporter.ReportCompetitionAchievement(2);
        else if (total > 2500.0f)
            Reporter.ReportCompetitionAchievement(1);
    }

    // The device that holds the turn at the end belongs to player one; equal scores win nothing.
    void ReportWin(GameSession session, float pointsOne, float pointsTwo)
    {
        if ((session.NetworkTurn == 0 && pointsOne > pointsTwo) || (session.NetworkTurn == 1 && pointsTwo > pointsOne))
            Reporter.ReportNetworkWin();
    }

    // Whether the player's results belong to this device's account.
    bool IsThisDevicesPlayer(CurrentPlayerEnum player)
    {
        return GameSession.Instance.GameMode != GameModeEnum.TwoDevices || player == ThisDevicesPlayer();
    }

    // In TwoDevices mode: the current player while this device holds the turn, else the other.
    static CurrentPlayerEnum ThisDevicesPlayer()
    {
        GameSession session = GameSession.Instance;
        bool local = session.NetworkTurn == 0;
        if (local)
            return session.CurrentPlayer;
        return session.CurrentPlayer == CurrentPlayerEnum.PlayerOne ? CurrentPlayerEnum.PlayerTwo
                                                                     : CurrentPlayerEnum.PlayerOne;
    }

    static float Sum(List<float> points)
    {
        float total = 0.0f;
        foreach (float value in points)
            total += value;
        return total;
    }

    // Orders the discipline's stored value table, highest value first; equal values keep their
    // order.
    public void SortRecordTable()
    {
        IPreferences store = Preferences.Store;
        List<float> values = new List<float>(10);
        List<string> names = new List<string>(10);
        for (int i = 0; i < 10; ++i)
        {
            string index = i.ToString(CultureInfo.InvariantCulture);
            if (!store.HasKey(RecordValueKey + index))
                continue;
            float value = store.GetFloat(RecordValueKey + index);
            string name = store.GetString(RecordNameKey + index);
            int at = 0;
            while (at < values.Count && values[at] >= value)
                ++at;
            values.Insert(at, value);
            names.Insert(at, name);
        }
        for (int i = 0; i < values.Count; ++i)
        {
            string index = i.ToString(CultureInfo.InvariantCulture);
            store.SetFloat(RecordValueKey + index, values[i]);
            store.SetString(RecordNameKey + index, names[i]);
        }
    }
}

// What is being played, by whom and in which mode, and the competition in progress. One
// instance for the whole run, created on first use; it survives scene loads. The menu fills it
// before loading a discipline scene. Main thread only.
using System;
using System.Collections.Generic;
using Common.InGame;

public class GameSession
{
    public const string DefaultPlayerName = "Athlete";

    static readonly string[] s_SceneNames = ContentNames.EventLevels;

    static readonly ProcessWide<GameSession> s_Instance = new ProcessWide<GameSession>(() => new GameSession());

    PlayerProfile m_PlayerOneProfile;

    // The position 0 to 4 of the current event in the programme.
    public int CompetitionIndex;

    public GameSession()
    {
        PlayerOnePoints = new List<float>();
        PlayerTwoPoints = new List<float>();
        PlayType = PlayTypeEnum.SingleEvent;
    }

    public static GameSession Instance
    {
        get { return s_Instance.Current; }
    }

    // Each player's points per competition event, in programme order.
    public List<float> PlayerOnePoints { get; set; }
    public List<float> PlayerTwoPoints { get; set; }
    public List<EventEnum> Programme { get; set; }

    // Never absent: without a chosen profile, athlete 0 with the default name.
    public PlayerProfile PlayerOneProfile
    {
        get { return m_PlayerOneProfile ?? new PlayerProfile(0, DefaultPlayerName); }
        set { m_PlayerOneProfile = value; }
    }

    public PlayerProfile PlayerTwoProfile { get; set; }

    // Restored attempt tables of a resumed game.
    public Dictionary<int, ValueSuccessAttempt> PlayerOneAttempts { get; set; }
    public Dictionary<int, ValueSuccessAttempt> PlayerTwoAttempts { get; set; }

    // The menu opens its message page with this text when ShowMenuMessage is set.
    public string MenuMessage { get; set; }
    public bool ShowMenuMessage { get; set; }
    // A saved game is being resumed.
    public bool ResumePending { get; set; }
    public PlayTypeEnum PlayType { get; set; }
    public CurrentPlayerEnum CurrentPlayer { get; set; }
    public GameModeEnum GameMode { get; set; }
    public EventEnum CurrentEvent { get; set; }
    // In TwoDevices mode: 0 while this device controls the current attempt, 1 while the peer does.
    public int NetworkTurn { get; set; }

    // 1: three attempts per player; 2: one run per player.
    public int AttemptsRule()
    {
        switch (CurrentEvent)
        {
        case EventEnum.Highjump:
        case EventEnum.Discus:
        case EventEnum.Longjump:
        case EventEnum.Javelin:
        case EventEnum.Shotput:
        case EventEnum.Polevault:
            return 1;
        case EventEnum.HundredMetres:
        case EventEnum.FifteenHundred:
        case EventEnum.FourHundred:
        case EventEnum.Hurdles:
            return 2;
        default:
            throw UnknownEvent(CurrentEvent);
        }
    }

    // Whether the spawned athlete keeps its event-specific parts.
    public bool KeepsAthleteExtras()
    {
        switch (CurrentEvent)
        {
        case EventEnum.Highjump:
        case EventEnum.Hurdles:
        case EventEnum.Polevault:
            return true;
        case EventEnum.Discus:
        case EventEnum.Longjump:
        case EventEnum.HundredMetres:
        case EventEnum.Javelin:
        case EventEnum.FifteenHundred:
        case EventEnum.Shotput:
        case EventEnum.FourHundred:
            return false;
        default:
            throw UnknownEvent(CurrentEvent);
        }
    }

    // Which of the two voice sets the current player's athlete uses.
    public bool CurrentAthleteFlag()
    {
        PlayerProfile profile = CurrentPlayer == CurrentPlayerEnum.PlayerOne ? PlayerOneProfile : PlayerTwoProfile;
        if (profile == null)
            throw new Exception("No profile for " + CurrentPlayer);
        switch (profile.AthleteIndex)
        {
        case 0:
        case 1:
        case 4:
            return true;
        case 2:
        case 3:
            return false;
        default:
            throw new Exception("Unknown athlete " + profile.AthleteIndex.ToString(System.Globalization.CultureInfo.InvariantCulture));
        }
    }

    public string SceneNameForEvent(EventEnum gameEvent)
    {
        int index = (int)gameEvent;
        if (index < 0 || index >= s_SceneNames.Length)
            throw UnknownEvent(gameEvent);
        return s_SceneNames[index];
    }

    public void StartCompetition()
    {
        GameLog.Print("Game: competition starts");
        CompetitionIndex = 0;
        CurrentEvent = Programme[0];
        PlayerOnePoints = new List<float>(5);
        PlayerTwoPoints = new List<float>(5);
    }

    public void LoadNextCompetitionEvent()
    {
        ++CompetitionIndex;
        CurrentEvent = Programme[CompetitionIndex];
        SceneLoader.LoadLevelAsync(SceneNameForEvent(CurrentEvent));
    }

    public bool IsLastCompetitionEvent()
    {
        return CompetitionIndex == 4;
    }

    // A fresh session, as at the start of a run (tests).
    internal static void ResetForTests()
    {
        s_Instance.Current = null;
    }

    // Makes the session the current one: tests run two devices in one process.
    internal static void UseForTests(GameSession session)
    {
        s_Instance.Current = session;
    }

    static Exception UnknownEvent(EventEnum gameEvent)
    {
        return new Exception("Unknown event " + ((int)gameEvent).ToString(System.Globalization.CultureInfo.InvariantCulture));
    }
}

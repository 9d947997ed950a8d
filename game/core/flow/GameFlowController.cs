// The base of every discipline's flow controller: the scene's game state and its transition
// table, the attempt count, the turn rules of the three game modes, pausing, quitting, saving a
// game for later and resuming it. From its start on it reacts to its own state changes: Welcome
// begins the attempts again, and Welcome and (unless a discipline keeps it) AttemptStart move on
// by themselves. A discipline derives from it (through DisciplineFlow), sets StateMachine, adds
// its own reactions in OnStateEntered and decides when the player's request may move the flow on.
//
// The flow saves the settings and the game in progress when the application quits
// (OnApplicationQuit): on the desktop a focus loss or pause must not end the event.
// Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;
using Common.InGame;

public abstract class GameFlowController : GameBehaviour, IGameFlow
{
    public const string MenuSceneName = ContentNames.MenuLevel;
    public const string ResumeMarker = "saved";
    const string kStateLogPrefix = "Game state: ";
    const string kPeerTextPrefix = "Leaving ";

    GameState m_CurrentState = GameState.Initial;

    public IEventResults EventResults { get; protected set; }
    public IPeerRelay StateMachine { get; protected set; }

    public event Action<GameState> GameStateChanged;

    public GameState CurrentState { get { return m_CurrentState; } }
    // True for a while after every state change.
    public bool Settling { get; set; }
    // Attempts begun by player one in the current event.
    public int AttemptCount { get; set; }
    // The continue handshake of TwoDevices mode.
    public bool PeerReady { get; set; }
    public bool LocalReady { get; set; }

    public abstract void RequestAdvance();

    // Derived flows call it at the end of their own start.
    public virtual void Start()
    {
        GameStateChanged += OnOwnStateChanged;
        GameSettings.Load();
        EventResults = SceneLocator.FindEventResults();
    }

    // A discipline's own reactions to the states the flow enters, after the base's.
    protected virtual void OnStateEntered(GameState state)
    {
    }

    // The advance waits for a later step, after every other handler of the state has run.
    void OnOwnStateChanged(GameState state)
    {
        if (state == GameState.Welcome)
        {
            AttemptCount = 0;
            StartAutoAdvance();
        }
        else if (state == GameState.AttemptStart && AdvancesFromAttemptStart)
        {
            StartAutoAdvance();
        }
        OnStateEntered(state);
    }

    // Whether AttemptStart moves on by itself; a discipline whose player sets something up there
    // (a bar's height) moves on when the player confirms.
    protected virtual bool AdvancesFromAttemptStart
    {
        get { return true; }
    }

    public void SetGameState(GameState state)
    {
        if (state == m_CurrentState)
            return;
        m_CurrentState = state;
        Action<GameState> handler = GameStateChanged;
        if (handler == null)
            return;
        GameLog.Print(kStateLogPrefix + state);
        handler(state);
        GameClock.Current.StartRoutine(this, StateSettleRoutine());
    }

    public bool IsLocalTurn()
    {
        return GameSession.Instance.NetworkTurn == 0;
    }

    public void SetLocalTurn(bool local)
    {
        GameSession.Instance.NetworkTurn = local ? 0 : 1;
    }

    public CurrentPlayerEnum GetCurrentPlayer()
    {
        return GameSession.Instance.CurrentPlayer;
    }

    public void SetCurrentPlayer(CurrentPlayerEnum player)
    {
        GameSession.Instance.CurrentPlayer = player;
    }

    public new void SetPaused(bool paused)
    {
        SetAllPaused(paused);
    }

    public void SetAllPaused(bool paused)
    {
        foreach (GameBehaviour behaviour in SceneLocator.FindGameBehaviours())
            behaviour.SetPaused(paused);
    }

    public virtual void QuitEvent()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
        {
            StateMachine.SetPeerSessionActive(false);
            PeerSession.Current.InvalidateSession();
        }
        ReturnToMenu();
    }

    public void ReturnToMenu()
    {
        SetGameState(GameState.Leaving);
        SceneLoader.LoadLevelAsync(MenuSceneName);
    }

    public void StartPeerSession()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            StateMachine.SetPeerSessionActive(true);
    }

    public void SendReady()
    {
        StateMachine.SendReady();
    }

    public void SaveSettings()
    {
        GameSettings.Save();
    }

    // Sets Settling for the settle time of game time. Of overlapping routines the first to end
    // clears the flag.
    public IEnumerator StateSettleRoutine()
    {
        Settling = true;
        yield return GameClock.Current.WaitSeconds(GameConstants.StateSettleSeconds);
        Settling = false;
    }

    // Advances after the next fixed step, unless the other device holds the turn.
    public IEnumerator AutoAdvanceRoutine()
    {
        yield return GameClock.Current.WaitFixedStep();
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || IsLocalTurn())
            AdvanceGameState();
    }

    public void StartAutoAdvance()
    {
        GameClock.Current.StartRoutine(this, AutoAdvanceRoutine());
    }

    public void AdvanceGameState()
    {
        GameSession session = GameSession.Instance;
        bool twoDevices = session.GameMode == GameModeEnum.TwoDevices;
        if (twoDevices)
            StateMachine.SendText(kPeerTextPrefix + m_CurrentState);
        switch (m_CurrentState)
        {
        case GameState.Initial:
            SetGameState(GameState.Welcome);
            Relay();
            break;
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
            SetGameState(GameState.Presentation);
            Relay();
            break;
        case GameState.Presentation:
            SetGameState(GameState.AttemptStart);
            Relay();
            break;
        case GameState.AttemptStart:
            if (session.CurrentPlayer == CurrentPlayerEnum.PlayerOne)
                ++AttemptCount;
            SetGameState(GameState.GetReady);
            Relay();
            break;
        case GameState.GetReady:
            SetGameState(GameState.InAction);
            Relay();
            break;
        case GameState.InAction:
            SetGameState(GameState.AttemptOver);
            Relay();
            break;
        case GameState.AttemptOver:
            AdvanceFromAttemptOver(session);
            break;
        case GameState.EventOver:
            SetCurrentPlayer(CurrentPlayerEnum.PlayerOne);
            if (session.PlayType == PlayTypeEnum.SingleEvent)
                SetGameState(GameState.Welcome);
            else if (session.PlayType == PlayTypeEnum.Competition)
                SetGameState(GameState.Standings);
            Relay();
            break;
        case GameState.Standings:
            if (twoDevices)
                StateMachine.SetPeerSessionActive(false);
            SetGameState(GameState.Leaving);
            session.LoadNextCompetitionEvent();
            Relay();
            break;
        case GameState.Leaving:
            break;
        }
    }

    // Sends the state just entered to the peer while this device holds the turn.
    void Relay()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && IsLocalTurn())
            StateMachine.SendGameState(m_CurrentState);
    }

    void AdvanceFromAttemptOver(GameSession session)
    {
        int maxAttempts = session.AttemptsRule() == 1 ? 3 : 1;
        bool playerOne = session.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
        switch (session.GameMode)
        {
        case GameModeEnum.SinglePlayer:
            SetGameState(AttemptCount < maxAttempts ? GameState.AttemptStart : GameState.EventOver);
            break;
        case GameModeEnum.SharedDevice:
            if (playerOne)
            {
                SetCurrentPlayer(CurrentPlayerEnum.PlayerTwo);
                SetGameState(GameState.AttemptStart);
            }
            else
            {
                SetCurrentPlayer(CurrentPlayerEnum.PlayerOne);
                SetGameState(AttemptCount < maxAttempts ? GameState.AttemptStart : GameState.EventOver);
            }
            break;
        case GameModeEnum.TwoDevices:
            AdvanceTwoDevicesFromAttemptOver(session, maxAttempts, playerOne);
            break;
        }
    }

    // The turn passes to the other device after every attempt; only the device that held it
    // tells the peer which state follows.
    void AdvanceTwoDevicesFromAttemptOver(GameSession session, int maxAttempts, bool playerOne)
    {
        bool local = IsLocalTurn();
        if (session.AttemptsRule() != 1)
        {
            if (local)
                StateMachine.SendGameState(GameState.EventOver);
            SetGameState(GameState.EventOver);
            return;
        }
        if (playerOne)
        {
            SetCurrentPlayer(CurrentPlayerEnum.PlayerTwo);
            if (local)
            {
                SetLocalTurn(false);
                SetGameState(GameState.AttemptStart);
                StateMachine.SendGameState(GameState.AttemptStart);
            }
            else
            {
                SetLocalTurn(true);
                SetGameState(GameState.AttemptStart);
            }
        }
        else if (AttemptCount < maxAttempts)
        {
            SetCurrentPlayer(CurrentPlayerEnum.PlayerOne);
            if (local)
            {
                StateMachine.SendGameState(GameState.AttemptStart);
                SetLocalTurn(false);
                SetGameState(GameState.AttemptStart);
            }
            else
            {
                SetLocalTurn(true);
                SetGameState(GameState.AttemptStart);
            }
        }
        else if (local)
        {
            SetLocalTurn(false);
            StateMachine.SendGameState(GameState.EventOver);
            SetGameState(GameState.EventOver);
        }
        else
        {
            SetLocalTurn(true);
            SetGameState(GameState.EventOver);
        }
    }

    // The engine's notification when the application ends: the settings and the event in
    // progress are kept, so that the menu can offer to resume. A scene that has not begun its
    // event, or is being left, has nothing to resume.
    public void OnApplicationQuit()
    {
        SaveSettings();
        if (m_CurrentState != GameState.Initial && m_CurrentState != GameState.Leaving)
            SaveAndQuit();
    }

    public void SaveAndQuit()
    {
        GameSession session = GameSession.Instance;
        Preferences.Store.SetString(GameConstants.ResumeMarkerKey, ResumeMarker);
        if (session.PlayType == PlayTypeEnum.SingleEvent)
        {
            SaveAttempts();
        }
        else if (session.PlayType == PlayTypeEnum.Competition)
        {
            SaveAttempts();
            SaveCompetitionProgress();
        }
        SaveGame.SaveResumeInfo((int)GetResumePlayer());
        SceneLoader.LoadLevelAsync(MenuSceneName);
    }

    // Who plays next when the saved game is resumed: after an attempt is over, the other player.
    public CurrentPlayerEnum GetResumePlayer()
    {
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.SinglePlayer)
            return CurrentPlayerEnum.PlayerOne;
        int state = (int)m_CurrentState;
        if (state >= (int)GameState.Initial && state <= (int)GameState.InAction)
            return session.CurrentPlayer;
        if (state >= (int)GameState.AttemptOver && state <= (int)GameState.Leaving)
            return session.CurrentPlayer == CurrentPlayerEnum.PlayerOne ? CurrentPlayerEnum.PlayerTwo
                                                                         : CurrentPlayerEnum.PlayerOne;
        throw new Exception("Unknown game state " + state);
    }

    public void SaveAttempts()
    {
        GameSession session = GameSession.Instance;
        if (session.AttemptsRule() != 1)
            return;
        if (session.GameMode == GameModeEnum.TwoDevices)
            return;
        SavePlayersAttempts(CurrentPlayerEnum.PlayerOne);
        if (session.GameMode == GameModeEnum.SharedDevice)
            SavePlayersAttempts(CurrentPlayerEnum.PlayerTwo);
    }

    // A player without a table (the event has not begun) saves none, so that the rest of the
    // saved game is still written.
    void SavePlayersAttempts(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table;
        if (EventResults.AttemptTables == null || !EventResults.AttemptTables.TryGetValue(player, out table))
        {
            GameLog.Print("Game: no attempts of " + player + " to save");
            table = new Dictionary<int, ValueSuccessAttempt>();
        }
        SaveGame.SaveAttempts(table, GameSession.Instance.CurrentEvent, player);
    }

    public void SaveCompetitionProgress()
    {
        GameSession session = GameSession.Instance;
        SaveGame.SaveProgramme(session.Programme);
        if (session.GameMode == GameModeEnum.TwoDevices)
            return;
        SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerOne, session.PlayerOnePoints);
        if (session.GameMode == GameModeEnum.SharedDevice)
            SaveGame.SaveCompetitionPoints(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoPoints);
    }

    public void RestoreSavedGame()
    {
        GameSession session = GameSession.Instance;
        if (session.PlayType == PlayTypeEnum.SingleEvent)
        {
            RestoreAttempts();
        }
        else if (session.PlayType == PlayTypeEnum.Competition)
        {
            RestoreAttempts();
            RestoreCompetitionProgress();
        }
        session.ResumePending = false;
    }

    public void RestoreAttempts()
    {
        GameSession session = GameSession.Instance;
        Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> tables =
            new Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>>();
        EventResults.AttemptTables = tables;
        Dictionary<int, ValueSuccessAttempt> playerOne = SaveGame.LoadAttempts(session.CurrentEvent, CurrentPlayerEnum.PlayerOne);
        session.PlayerOneAttempts = playerOne;
        tables[CurrentPlayerEnum.PlayerOne] = playerOne;
        if (session.GameMode == GameModeEnum.SharedDevice)
        {
            Dictionary<int, ValueSuccessAttempt> playerTwo =
                SaveGame.LoadAttempts(session.CurrentEvent, CurrentPlayerEnum.PlayerTwo);
            session.PlayerTwoAttempts = playerTwo;
            tables[CurrentPlayerEnum.PlayerTwo] = playerTwo;
        }
    }

    // Also puts the competition back at the resumed event's place in the programme, so that it
    // still ends with the fifth event's evaluation.
    public void RestoreCompetitionProgress()
    {
        GameSession session = GameSession.Instance;
        session.Programme = SaveGame.LoadProgramme();
        if (session.GameMode == GameModeEnum.SinglePlayer || session.GameMode == GameModeEnum.SharedDevice)
            session.PlayerOnePoints = SaveGame.LoadCompetitionPoints(CurrentPlayerEnum.PlayerOne);
        if (session.GameMode == GameModeEnum.SharedDevice)
            session.PlayerTwoPoints = SaveGame.LoadCompetitionPoints(CurrentPlayerEnum.PlayerTwo);
        int index = session.Programme.IndexOf(session.CurrentEvent);
        if (index >= 0)
            session.CompetitionIndex = index;
        else
            GameLog.Print("Game: the resumed event is not in the saved programme");
    }
}

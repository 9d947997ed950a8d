// A running discipline's athlete state machine: the athlete messages of two-device play on the
// discipline's peer channel. It writes them (numbers in the invariant culture, so that a device
// set to a decimal comma still writes what the other reads) and applies the peer's to the local
// controller, the athlete set-up, the interpolation, the results and the flow. Every field of a
// received message is checked before anything changes; a message that does not read is dropped
// with one log line. A discipline names its channel, event, roles and kinds, and may add fields to
// the athlete snapshot. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class RunningStateMachine<TController, TState, TKind> : EventStateMachineBase, IFinishSignal,
    IAttemptResultSender, IRaceRelay<TState>
    where TController : class, IRunningController<TState>
    where TState : struct
    where TKind : struct
{
    // The kinds' values, shared by every discipline's kind enum.
    public const int AthleteStateKind = 0;
    public const int PlayerStateKind = 1;
    public const int AttemptResultKind = 2;
    public const int FinishSignalKind = 3;
    // State, progress, rating, level time, countdown, clock.
    const int kAthleteFields = 6;
    const int kHighestState = 8;
    const string kLogPrefix = "Peer athlete: ";

    static readonly string[] s_KindNames = KindNames();
    static readonly Dictionary<string, int> s_KindsByName = KindsByName();

    internal TController controller;
    internal IEventResults results;
    internal IRemoteAthlete<TState> athleteSetup;
    Action<string> m_Handler;

    protected abstract TController FindController();
    protected abstract IRemoteAthlete<TState> FindAthleteSetup();
    // Adds or removes the handler on the peer link's event of the discipline's channel.
    protected abstract void Subscribe(NetworkPeer peer, Action<string> handler, bool add);

    // Fields the discipline adds after the clock of an athlete snapshot.
    protected virtual int ExtraAthleteFields
    {
        get { return 0; }
    }

    // Reads the added fields, starting at first, without changing anything.
    protected virtual bool ReadExtraAthleteFields(IList<string> fields, int first)
    {
        return true;
    }

    // Applies what ReadExtraAthleteFields read, after the snapshot.
    protected virtual void ApplyExtraAthleteFields()
    {
    }

    // Seconds since this device's scene loaded: the time base of the peer clock's synced time.
    protected virtual float LevelTime()
    {
        return Time.timeSinceLevelLoad;
    }

    public override void Start()
    {
        base.Start();
        controller = FindController();
        results = SceneLocator.FindEventResults();
        athleteSetup = FindAthleteSetup();
        if (controller == null)
            GameLog.Print(GetType().Name + ": the scene has no controller");
        if (athleteSetup == null)
            GameLog.Print(GetType().Name + ": the scene has no athlete set-up");
    }

    // Listens to the discipline's channel at most once, and only on a peer link.
    public override void SetPeerSessionActive(bool active)
    {
        if ((object)Peer != null)
        {
            if (m_Handler == null)
                m_Handler = OnPeerMessage;
            Subscribe(Peer, m_Handler, false);
            if (active)
                Subscribe(Peer, m_Handler, true);
        }
        base.SetPeerSessionActive(active);
    }

    // The player this device runs for: the turn's device runs as player one.
    public static CurrentPlayerEnum LocalPlayer(IGameFlow flow)
    {
        return flow.IsLocalTurn() ? CurrentPlayerEnum.PlayerOne : CurrentPlayerEnum.PlayerTwo;
    }

    public void SendAthleteState(int state, float progress, float rating, float countdown, float clock)
    {
        SendAthlete(AthleteStateBody(state, progress, rating, countdown, clock, null), false);
    }

    public void SendPlayerState(TState state)
    {
        SendAthlete(s_KindNames[PlayerStateKind] + NetworkPeer.FieldSeparator + state, true);
    }

    public void SendPlayerMessage(float result, CurrentPlayerEnum player)
    {
        SendAthlete(s_KindNames[AttemptResultKind] + NetworkPeer.FieldSeparator + Number(result) +
                        NetworkPeer.FieldSeparator + player,
                    true);
    }

    public void SendSignal()
    {
        SendAthlete(s_KindNames[FinishSignalKind], true);
    }

    // The snapshot's text, with the discipline's extra fields (already written) at the end.
    protected string AthleteStateBody(int state, float progress, float rating, float countdown, float clock,
                                      string[] extra)
    {
        string separator = NetworkPeer.FieldSeparator;
        string[] parts = new string[13 + (extra == null ? 0 : extra.Length * 2)];
        parts[0] = s_KindNames[AthleteStateKind];
        parts[1] = separator;
        parts[2] = state.ToString(CultureInfo.InvariantCulture);
        parts[3] = separator;
        parts[4] = Number(progress);
        parts[5] = separator;
        parts[6] = Number(rating);
        parts[7] = separator;
        parts[8] = Number(LevelTime());
        parts[9] = separator;
        parts[10] = Number(countdown);
        parts[11] = separator;
        parts[12] = Number(clock);
        if (extra != null)
        {
            for (int i = 0; i < extra.Length; ++i)
            {
                parts[13 + 2 * i] = separator;
                parts[14 + 2 * i] = extra[i];
            }
        }
        return string.Concat(parts);
    }

    protected void SendAthlete(string body, bool reliable)
    {
        if ((object)Peer == null)
        {
            GameLog.Print(kLogPrefix + "no peer link to send to");
            return;
        }
        if (reliable)
            Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
        else
            Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
    }

    // A payload of the discipline's channel (the channel name already taken off).
    public void OnPeerMessage(string text)
    {
        IList<string> fields = NetworkPeer.SplitFields(text);
        if (HandleFlowMessage(fields))
            return;
        // Past the message class: the kind, then its fields.
        int kind;
        if (fields.Count < 2 || !s_KindsByName.TryGetValue(fields[1], out kind))
        {
            Drop("no athlete message kind", text);
            return;
        }
        if ((object)controller == null || athleteSetup == null)
        {
            Drop("a message before the controller and set-up were found", text);
            return;
        }
        switch (kind)
        {
        case AthleteStateKind:
            OnAthleteState(fields, text);
            break;
        case PlayerStateKind:
            OnPlayerState(fields, text);
            break;
        case AttemptResultKind:
            OnAttemptResult(fields, text);
            break;
        case FinishSignalKind:
            OnFinishSignal();
            break;
        }
    }

    void OnAthleteState(IList<string> fields, string text)
    {
        int state;
        float progress, rating, levelTime, countdown, clock;
        if (fields.Count < 2 + kAthleteFields + ExtraAthleteFields || !TryReadState(fields[2], out state) ||
            !TryReadNumber(fields[3], out progress) || !TryReadNumber(fields[4], out rating) ||
            !TryReadNumber(fields[5], out levelTime) || !TryReadNumber(fields[6], out countdown) ||
            !TryReadNumber(fields[7], out clock) || !ReadExtraAthleteFields(fields, 2 + kAthleteFields))
        {
            Drop("an athlete snapshot that does not read", text);
            return;
        }
        // Snapshots sent before the matching state change arrived are not shown.
        if (state != Convert.ToInt32(athleteSetup.RemoteState))
            return;
        if ((object)Interpolation != null)
            Interpolation.AddState(state, progress, rating, levelTime);
        ApplyExtraAthleteFields();
        if (GameFlow != null && !GameFlow.IsLocalTurn())
        {
            controller.SetClock(clock);
            controller.SetCountdown(countdown);
        }
    }

    void OnPlayerState(IList<string> fields, string text)
    {
        TState state;
        if (fields.Count < 3 || !NetworkPeer.TryParseName(fields[2], out state))
        {
            Drop("an athlete state that is none", text);
            return;
        }
        athleteSetup.SetRemoteState(state);
    }

    // Only the other device's player, with a time a run can take: a time that is not a number
    // would stay the best for good, since no later time compares lower.
    void OnAttemptResult(IList<string> fields, string text)
    {
        float result;
        CurrentPlayerEnum player;
        if (fields.Count < 4 || !TryReadNumber(fields[2], out result) || result <= 0.0f ||
            !NetworkPeer.TryParseName(fields[3], out player))
        {
            Drop("a result that does not read", text);
            return;
        }
        if (GameFlow == null || player == LocalPlayer(GameFlow))
        {
            Drop("a result for this device's player", text);
            return;
        }
        controller.SetOtherResult(result);
        if (results != null)
            results.SubmitRun(result, player);
    }

    // Whichever device ends its reaction last moves the game on, and only the turn's device.
    void OnFinishSignal()
    {
        controller.SetPeerFinished(true);
        if (GameFlow != null && GameFlow.IsLocalTurn() && controller.IsLocalFinished())
            GameFlow.AdvanceGameState();
    }

    // A float as the peers write it: the general form in the invariant culture.
    public static string Number(float value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    // A finite float in the invariant culture.
    public static bool TryReadNumber(string text, out float value)
    {
        return float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value) &&
               !float.IsNaN(value) && !float.IsInfinity(value);
    }

    static bool TryReadState(string text, out int state)
    {
        return int.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out state) && state <= kHighestState;
    }

    protected void Drop(string reason, string text)
    {
        GameLog.Print(kLogPrefix + "dropped " + reason + ": " + NetworkPeer.LogText(text));
    }

    static string[] KindNames()
    {
        string[] names = new string[FinishSignalKind + 1];
        foreach (TKind kind in Enum.GetValues(typeof(TKind)))
            names[Convert.ToInt32(kind)] = kind.ToString();
        return names;
    }

    static Dictionary<string, int> KindsByName()
    {
        Dictionary<string, int> table = new Dictionary<string, int>(StringComparer.Ordinal);
        foreach (TKind kind in Enum.GetValues(typeof(TKind)))
            table[kind.ToString()] = Convert.ToInt32(kind);
        return table;
    }
}

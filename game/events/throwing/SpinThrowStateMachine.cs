// A spin throw's relay between the two devices: the acting device sends the athlete's state
// changes, its progress every frame, the release and each attempt's result; the watching device
// replays them on its controller, the remote athlete's interpolation and the attempt tables. The
// message kinds are every spin throw's (Signal, AthleteState, PlayerState, PlayerMessage, by
// name); each discipline gives its channel and its controller's side. Numbers travel in the
// invariant culture. A field that does not parse raises, and the link drops the message with a log
// line; a value no acting device sends (not finite, an attempt outside the event's three, another
// player than the turn's) is refused with one log line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowStateMachine : EventStateMachineBase
{
    public IEventResults Results { get; set; }

    // Starts each log line.
    protected abstract string LogPrefix { get; }
    // The controller's side of the messages: its state by number and by name, the distance, a
    // peer's drop (the early lift's outcome, then the drop) and release.
    protected abstract int ControllerState { get; }
    protected abstract void SetControllerState(string name);
    protected abstract void SetControllerDistance(float distance);
    protected abstract void ReplayDrop(float power);
    protected abstract void ReplayRelease(float angle, float power);
    // Subscribes OnPeerMessage to the peer's event of the discipline's channel, or lets go.
    protected abstract void HearPeer(bool hear);

    public override void Start()
    {
        base.Start();
        Results = SceneLocator.FindEventResults();
    }

    public override void SetPeerSessionActive(bool active)
    {
        base.SetPeerSessionActive(active);
        if ((object)Peer == null)
            return;
        HearPeer(false);
        if (active)
            HearPeer(true);
    }

    public void SendSignal(bool dropped, float angle, float power)
    {
        Send(true, Join(ThrowMessageKind.Signal.ToString(), dropped.ToString(), Number(angle), Number(power)));
    }

    public void SendAthleteState(int state, float progress, float a, float b)
    {
        Send(false, Join(ThrowMessageKind.AthleteState.ToString(), state.ToString(CultureInfo.InvariantCulture),
                         Number(progress), Number(LevelTime()), Number(a), Number(b)));
    }

    // The state by its name in the discipline's enumeration.
    protected void SendPlayerStateName(string state)
    {
        Send(true, Join(ThrowMessageKind.PlayerState.ToString(), state));
    }

    public void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player)
    {
        Send(true, Join(ThrowMessageKind.PlayerMessage.ToString(), attempt.ToString(CultureInfo.InvariantCulture),
                        success.ToString(), Number(value), player.ToString()));
    }

    // The payload after the channel: the message class, then the kind and its fields.
    public void OnPeerMessage(string text)
    {
        IList<string> fields = NetworkPeer.SplitFields(text);
        if (HandleFlowMessage(fields))
            return;
        ThrowMessageKind kind = Name<ThrowMessageKind>(Field(fields, 1));
        switch (kind)
        {
        case ThrowMessageKind.Signal:
        {
            bool dropped = Bool(Field(fields, 2));
            float angle = Float(Field(fields, 3));
            float power = Float(Field(fields, 4));
            if (!Finite(angle, power))
                return;
            if (dropped)
                ReplayDrop(power);
            else
                ReplayRelease(angle, power);
            break;
        }
        case ThrowMessageKind.AthleteState:
        {
            int state = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
            float progress = Float(Field(fields, 3));
            float senderTime = Float(Field(fields, 4));
            if (!Finite(progress, senderTime))
                return;
            if (state == ControllerState && (object)Interpolation != null)
                Interpolation.AddState(state, progress, 0.0f, senderTime);
            break;
        }
        case ThrowMessageKind.PlayerState:
            SetControllerState(Field(fields, 2));
            break;
        case ThrowMessageKind.PlayerMessage:
        {
            int attempt = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
            bool success = Bool(Field(fields, 3));
            float value = Float(Field(fields, 4));
            CurrentPlayerEnum player = Name<CurrentPlayerEnum>(Field(fields, 5));
            if (!Finite(value, 0.0f))
                return;
            if (attempt < 1 || attempt > ThrowScoring.AttemptsPerEvent)
            {
                GameLog.Print(LogPrefix + "refused attempt " + attempt.ToString(CultureInfo.InvariantCulture));
                return;
            }
            if (GameFlow != null && player != GameFlow.GetCurrentPlayer())
            {
                GameLog.Print(LogPrefix + "refused a result of " + player + ", not the player in turn");
                return;
            }
            Results.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
            SetControllerDistance(value);
            break;
        }
        }
    }

    static string Field(IList<string> fields, int index)
    {
        if (index >= fields.Count)
            throw new FormatException("a throw message with too few fields");
        return fields[index];
    }

    protected static T Name<T>(string text) where T : struct
    {
        T value;
        if (!NetworkPeer.TryParseName(text, out value))
            throw new FormatException("not a " + typeof(T).Name + ": " + NetworkPeer.LogText(text));
        return value;
    }

    static bool Bool(string text)
    {
        if (text == bool.TrueString)
            return true;
        if (text == bool.FalseString)
            return false;
        throw new FormatException("not a truth value: " + NetworkPeer.LogText(text));
    }

    static float Float(string text)
    {
        return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    bool Finite(float a, float b)
    {
        if (!float.IsNaN(a) && !float.IsInfinity(a) && !float.IsNaN(b) && !float.IsInfinity(b))
            return true;
        GameLog.Print(LogPrefix + "refused a number that is not finite");
        return false;
    }

    static string Number(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static string Join(params string[] parts)
    {
        return string.Join(NetworkPeer.FieldSeparator, parts);
    }

    protected virtual float LevelTime()
    {
        return Time.timeSinceLevelLoad;
    }

    void Send(bool reliable, string body)
    {
        if ((object)Peer == null)
            return;
        if (reliable)
            Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
        else
            Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
    }
}

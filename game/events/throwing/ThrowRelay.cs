// What the throws' relays between the two devices share: the link to the peer on the
// discipline's channel, the attempt tables the watching device fills, and the messages every
// throw sends alike (the athlete's state by name, each attempt's result). Numbers travel in the
// invariant culture. A field that does not parse raises, and the link drops the message with a
// log line; a value no acting device sends (not finite, an attempt outside the event's three,
// another player than the turn's) is refused with one log line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class ThrowRelay : EventStateMachineBase
{
    public IEventResults Results { get; set; }

    // Starts each log line.
    protected abstract string LogPrefix { get; }
    // Names a message with too few fields in the link's log line.
    protected abstract string MessageNoun { get; }
    // Subscribes OnPeerMessage to the peer's event of the discipline's channel, or lets go.
    protected abstract void HearPeer(bool hear);
    // The payload after the channel: the message class, then the kind and its fields.
    public abstract void OnPeerMessage(string text);
    // A peer's result, after the attempt tables took it.
    protected abstract void OnPeerResult(float value, bool success);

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

    // The fields of a PlayerMessage: the attempt's number, success, value and player.
    protected void ReceivePlayerMessage(IList<string> fields)
    {
        int attempt = int.Parse(Field(fields, 2), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
        bool success = Bool(Field(fields, 3));
        float value = Float(Field(fields, 4));
        CurrentPlayerEnum player = Name<CurrentPlayerEnum>(Field(fields, 5));
        if (!Finite(value))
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
        if (Results != null)
            Results.SubmitAttempt(attempt, new ValueSuccessAttempt(value, success), player);
        OnPeerResult(value, success);
    }

    protected string Field(IList<string> fields, int index)
    {
        if (index >= fields.Count)
            throw new FormatException("a " + MessageNoun + " message with too few fields");
        return fields[index];
    }

    protected static T Name<T>(string text) where T : struct
    {
        T value;
        if (!NetworkPeer.TryParseName(text, out value))
            throw new FormatException("not a " + typeof(T).Name + ": " + NetworkPeer.LogText(text));
        return value;
    }

    protected static bool Bool(string text)
    {
        if (text == bool.TrueString)
            return true;
        if (text == bool.FalseString)
            return false;
        throw new FormatException("not a truth value: " + NetworkPeer.LogText(text));
    }

    protected static float Float(string text)
    {
        return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    protected bool Finite(params float[] values)
    {
        foreach (float value in values)
        {
            if (float.IsNaN(value) || float.IsInfinity(value))
            {
                GameLog.Print(LogPrefix + "refused a number that is not finite");
                return false;
            }
        }
        return true;
    }

    protected static string Number(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    protected static string Join(params string[] parts)
    {
        return string.Join(NetworkPeer.FieldSeparator, parts);
    }

    protected virtual float LevelTime()
    {
        return Time.timeSinceLevelLoad;
    }

    protected void Send(bool reliable, string body)
    {
        if ((object)Peer == null)
            return;
        if (reliable)
            Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
        else
            Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
    }
}

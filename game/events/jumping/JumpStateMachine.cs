// What the jumping events' athlete state machines share: listening on the discipline's channel
// while the peer session is active, messages of a kind name and fields joined by the peer's
// separator with numbers in the invariant culture, and received messages offered to the flow
// first and otherwise applied by the discipline, which reads every field before it applies any;
// a message it cannot apply is dropped with one log line. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public abstract class JumpStateMachine : EventStateMachineBase
{
    bool m_Listening;

    internal Func<float> levelTime = () => Time.timeSinceLevelLoad;

    // The first words of the dropped-message line.
    protected abstract string LogName { get; }

    // Applies the message after reading all of it; the problem found, or null.
    protected abstract string Apply(IList<string> fields);

    public override void SetPeerSessionActive(bool active)
    {
        base.SetPeerSessionActive(active);
        if ((object)Peer == null || active == m_Listening)
            return;
        if (active)
            Subscribe(Peer);
        else
            Unsubscribe(Peer);
        m_Listening = active;
    }

    protected abstract void Subscribe(NetworkPeer peer);
    protected abstract void Unsubscribe(NetworkPeer peer);

    protected static string Number(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    protected static string Integer(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    protected static string Vector(Vector3 v)
    {
        return Number(v.x) + NetworkPeer.FieldSeparator + Number(v.y) + NetworkPeer.FieldSeparator + Number(v.z);
    }

    protected void Send(bool reliable, string kind, params string[] fields)
    {
        if ((object)Peer == null)
        {
            GameLog.Print(LogName + ": no peer link to send to");
            return;
        }
        string body = kind + NetworkPeer.FieldSeparator + string.Join(NetworkPeer.FieldSeparator, fields);
        if (reliable)
            Peer.SendReliable(Channel, PeerMessageClass.Athlete, body);
        else
            Peer.SendUnreliable(Channel, PeerMessageClass.Athlete, body);
    }

    // The payload of a message on the discipline's channel.
    public void OnPeerMessage(string payload)
    {
        IList<string> fields = NetworkPeer.SplitFields(payload);
        if (HandleFlowMessage(fields))
            return;
        string problem = Apply(fields);
        if (problem != null)
            GameLog.Print(LogName + ": dropped " + problem + ": " + NetworkPeer.LogText(payload));
    }
}

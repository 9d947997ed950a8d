// The base of every discipline's athlete state machine: finds the flow, and in two-device play
// the peer link and the remote athlete's interpolation; owns the flow messages of the peer
// protocol (state changes, the ready handshake, texts and notices) on the discipline's channel,
// starts the clock synchronisation when the peer session becomes active and returns to the menu
// when the peer is lost. Disciplines add their athlete messages on the same channel. A flow
// message that cannot be read is dropped with a log line. Main thread only.
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public abstract class EventStateMachineBase : MonoBehaviour, IPeerRelay
{
    public const string PeerLostMessage = "The connection to the other player was lost.";
    const string kLogPrefix = "Peer flow: ";

    // Set only in two-device play.
    public NetworkPeer Peer { get; protected set; }
    // Set only in two-device play.
    public NetworkInterpolationBase Interpolation { get; protected set; }
    public IGameFlow GameFlow { get; protected set; }

    // Derived state machines call it from their own start.
    public virtual void Start()
    {
        GameFlow = SceneLocator.FindGameFlow();
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices)
            return;
        object[] peers = SceneLocator.Scene.FindObjectsOfType(typeof(NetworkPeer));
        Peer = peers.Length > 0 ? peers[0] as NetworkPeer : null;
        Interpolation = SceneLocator.FindNetworkInterpolation();
    }

    public void OnPeerReady()
    {
        GameFlow.PeerReady = true;
        if (GameFlow.LocalReady && GameFlow.IsLocalTurn())
            GameFlow.AdvanceGameState();
    }

    // Both devices step the same table in lockstep: the state named only has to be one.
    public void OnPeerGameState(string stateText)
    {
        GameState state;
        if (!NetworkPeer.TryParseName(stateText, out state))
        {
            GameLog.Print(kLogPrefix + "dropped a state change to no state: " + NetworkPeer.LogText(stateText));
            return;
        }
        GameFlow.AdvanceGameState();
    }

    public void SendGameState(GameState state)
    {
        Send(FlowMessageTag.StateChange + NetworkPeer.FieldSeparator + state);
    }

    public void SendText(string text)
    {
        Send(FlowMessageTag.Text + NetworkPeer.FieldSeparator + text);
    }

    public void SendReady()
    {
        Send(FlowMessageTag.Ready.ToString());
    }

    public void SendNotice()
    {
        Send(FlowMessageTag.Notice.ToString());
    }

    // Disciplines also subscribe or unsubscribe their own channel's event, then call this.
    public virtual void SetPeerSessionActive(bool active)
    {
        if ((object)Peer == null)
        {
            GameLog.Print(kLogPrefix + "no peer link in the scene");
            return;
        }
        // Never twice: one lost peer must end the event once.
        Peer.PeerDisconnected -= OnPeerLost;
        if (!active)
            return;
        Peer.PeerDisconnected += OnPeerLost;
        if ((object)NetworkClock.Instance != null)
            NetworkClock.Instance.StartSync();
        else
            GameLog.Print(kLogPrefix + "no network clock in the scene to synchronise");
    }

    // The discipline's channel: its EventEnum value.
    public abstract PeerChannel Channel { get; }

    // A payload received on the discipline's channel, split into its fields (empty ones dropped).
    // False for an athlete message, which the discipline handles; true otherwise, also when the
    // message could not be read and was dropped.
    public bool HandleFlowMessage(IList<string> fields)
    {
        PeerMessageClass messageClass;
        if (fields == null || fields.Count == 0 || !NetworkPeer.TryParseName(fields[0], out messageClass))
            return Dropped("no message class", fields);
        if (messageClass == PeerMessageClass.Athlete)
            return false;
        FlowMessageTag tag;
        if (fields.Count < 2 || !NetworkPeer.TryParseName(fields[1], out tag))
            return Dropped("no flow message", fields);
        switch (tag)
        {
        case FlowMessageTag.StateChange:
            if (fields.Count < 3)
                return Dropped("a state change without its state", fields);
            OnPeerGameState(fields[2]);
            break;
        case FlowMessageTag.Ready:
            OnPeerReady();
            break;
        case FlowMessageTag.Text:
            // Only read: the peer's texts serve its own log.
            if (fields.Count < 3)
                return Dropped("a text without its text", fields);
            break;
        case FlowMessageTag.Notice:
            break;
        }
        return true;
    }

    public void OnPeerLost()
    {
        SetPeerSessionActive(false);
        PeerSession.Current.InvalidateSession();
        GameSession session = GameSession.Instance;
        session.MenuMessage = PeerLostMessage;
        session.ShowMenuMessage = true;
        GameFlow.ReturnToMenu();
    }

    void Send(string body)
    {
        if ((object)Peer == null)
        {
            GameLog.Print(kLogPrefix + "no peer link to send to");
            return;
        }
        Peer.SendReliable(Channel, PeerMessageClass.Flow, body);
    }

    static bool Dropped(string reason, IList<string> fields)
    {
        string shown = fields == null ? null : string.Join(NetworkPeer.FieldSeparator, new List<string>(fields).ToArray());
        GameLog.Print(kLogPrefix + "dropped " + reason + ": " + NetworkPeer.LogText(shown));
        return true;
    }
}

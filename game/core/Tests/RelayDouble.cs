// The athlete state machine as the flow sees it, recording each message in order. With a peer
// attached, the messages are queued and delivered to the peer's flow by Deliver, as the peer
// link would.
using System;
using System.Collections.Generic;
using Common.InGame;

namespace GameCoreTests
{
    public class RelayDouble : IPeerRelay
    {
        readonly Queue<string> m_Outbox = new Queue<string>();

        public readonly List<string> Sent = new List<string>();
        public IGameFlow Flow;
        public RelayDouble Peer;
        // Runs before a message reaches this device (switches the process to this device).
        public Action Activate;

        public int Pending { get { return m_Outbox.Count; } }

        public void OnPeerReady()
        {
            Flow.PeerReady = true;
            if (Flow.LocalReady && Flow.IsLocalTurn())
                Flow.AdvanceGameState();
        }

        public void OnPeerGameState(string stateText)
        {
            Enum.Parse(typeof(GameState), stateText);
            Flow.AdvanceGameState();
        }

        public void SendGameState(GameState state)
        {
            Record("state:" + state);
        }

        public void SendText(string text)
        {
            Record("text:" + text);
        }

        public void SendReady()
        {
            Record("ready");
        }

        public void SendNotice()
        {
            Record("notice");
        }

        public void SetPeerSessionActive(bool active)
        {
            Sent.Add("session:" + (active ? "on" : "off"));
        }

        // Only the state changes, excluding texts and the rest.
        public List<string> States()
        {
            return Sent.FindAll(m => m.StartsWith("state:", StringComparison.Ordinal));
        }

        // Delivers one queued message to the peer; false when none is queued.
        public bool DeliverOne()
        {
            if (m_Outbox.Count == 0)
                return false;
            string message = m_Outbox.Dequeue();
            Peer.Activate();
            if (message.StartsWith("state:", StringComparison.Ordinal))
                Peer.OnPeerGameState(message.Substring(6));
            else if (message == "ready")
                Peer.OnPeerReady();
            return true;
        }

        void Record(string message)
        {
            Sent.Add(message);
            if (Peer != null)
                m_Outbox.Enqueue(message);
        }
    }
}

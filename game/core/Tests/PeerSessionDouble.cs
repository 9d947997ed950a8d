// A peer session that records what is sent and how often it was ended, and raises the peer
// notices on demand.
using System;
using System.Collections.Generic;

namespace GameCoreTests
{
    public class PeerSessionDouble : IPeerSession
    {
        public struct Message
        {
            public string ObjectName;
            public string Method;
            public string Text;
            public bool Reliable;
        }

        public int Invalidated;
        public readonly List<Message> Sent = new List<Message>();

        public event Action<string> PeerConnected;
        public event Action<string> PeerDisconnected;

        public void InvalidateSession()
        {
            ++Invalidated;
        }

        public void SendMessage(string objectName, string methodName, string text, bool reliable)
        {
            Sent.Add(new Message { ObjectName = objectName, Method = methodName, Text = text, Reliable = reliable });
        }

        public void RaiseConnected(string peerId)
        {
            if (PeerConnected != null)
                PeerConnected(peerId);
        }

        public void RaiseDisconnected(string peerId)
        {
            if (PeerDisconnected != null)
                PeerDisconnected(peerId);
        }

        // The texts sent, in order.
        public List<string> Texts()
        {
            return Sent.ConvertAll(m => m.Text);
        }
    }
}

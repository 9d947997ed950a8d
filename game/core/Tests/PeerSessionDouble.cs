// A peer session that records what is sent, the receivers allowed, how often it was ended and
// the picker shown, and raises the peer notices on demand.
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
        public readonly List<bool> PickerShown = new List<bool>();
        public readonly List<Message> Sent = new List<Message>();
        // "object.method" of each receiver allowed, in order.
        public readonly List<string> Allowed = new List<string>();

        public event Action<string> PeerConnected;
        public event Action<string> PeerDisconnected;
        public event Action PeerListCleared;

        public bool HasListeners
        {
            get { return PeerConnected != null || PeerDisconnected != null || PeerListCleared != null; }
        }

        public void InvalidateSession()
        {
            ++Invalidated;
        }

        public void ShowPeerPicker(bool includeOnline)
        {
            PickerShown.Add(includeOnline);
        }

        public void SendMessage(string objectName, string methodName, string text, bool reliable)
        {
            Sent.Add(new Message { ObjectName = objectName, Method = methodName, Text = text, Reliable = reliable });
        }

        public void AllowReceiver(string objectName, string methodName)
        {
            Allowed.Add(objectName + "." + methodName);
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

        public void RaiseListCleared()
        {
            if (PeerListCleared != null)
                PeerListCleared();
        }

        // The texts sent, in order.
        public List<string> Texts()
        {
            return Sent.ConvertAll(m => m.Text);
        }
    }
}

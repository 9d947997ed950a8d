// Two devices' peer sessions in one process, joined as the game service joins two devices: a
// text sent during one simulated frame reaches the other device in the next, by calling the
// named method with the text on that device's component placed under the object name, and only
// when that device allowed the (object, method) receiver. Ending the session tells both devices
// with the next delivery. Before each delivery the receiving device is made current.
using System;
using System.Collections.Generic;
using System.Reflection;

namespace GameCoreTests
{
    public class LinkedPeerSession : IPeerSession
    {
        struct Pending
        {
            public string ObjectName;
            public string Method;
            public string Text;
        }

        readonly Dictionary<string, List<object>> m_Objects = new Dictionary<string, List<object>>();
        readonly HashSet<string> m_Allowed = new HashSet<string>();
        List<Pending> m_Sent = new List<Pending>();
        bool m_Ending;

        public LinkedPeerSession Peer;
        public Action Activate = () => { };
        // "object.method" of each message that found no allowed receiver here.
        public readonly List<string> Dropped = new List<string>();

        public event Action<string> PeerConnected;
        public event Action<string> PeerDisconnected;
        public event Action PeerListCleared;

        public static void Link(LinkedPeerSession first, LinkedPeerSession second)
        {
            first.Peer = second;
            second.Peer = first;
        }

        // The component as if on this device's object of that name.
        public void Place(string objectName, object component)
        {
            List<object> placed;
            if (!m_Objects.TryGetValue(objectName, out placed))
                m_Objects[objectName] = placed = new List<object>();
            placed.Add(component);
        }

        // Delivers what the sessions sent before the call; what the receivers send in turn waits
        // for the next call.
        public static void DeliverFrame(params LinkedPeerSession[] sessions)
        {
            List<Pending>[] sent = new List<Pending>[sessions.Length];
            for (int i = 0; i < sessions.Length; ++i)
            {
                sent[i] = sessions[i].m_Sent;
                sessions[i].m_Sent = new List<Pending>();
            }
            for (int i = 0; i < sessions.Length; ++i)
            {
                foreach (Pending message in sent[i])
                    sessions[i].Peer.Receive(message);
            }
            foreach (LinkedPeerSession session in sessions)
            {
                if (!session.m_Ending)
                    continue;
                session.m_Ending = false;
                session.Activate();
                if (session.PeerDisconnected != null)
                    session.PeerDisconnected("peer");
            }
        }

        public int PendingCount { get { return m_Sent.Count; } }

        // Both devices hear the peer go with the next delivery.
        public void InvalidateSession()
        {
            m_Ending = true;
            Peer.m_Ending = true;
        }

        public void ShowPeerPicker(bool includeOnline)
        {
        }

        public void SendMessage(string objectName, string methodName, string text, bool reliable)
        {
            m_Sent.Add(new Pending { ObjectName = objectName, Method = methodName, Text = text });
        }

        public void AllowReceiver(string objectName, string methodName)
        {
            m_Allowed.Add(objectName + "." + methodName);
        }

        public void RaiseListCleared()
        {
            if (PeerListCleared != null)
                PeerListCleared();
        }

        void Receive(Pending message)
        {
            string receiver = message.ObjectName + "." + message.Method;
            List<object> placed;
            if (!m_Allowed.Contains(receiver) || !m_Objects.TryGetValue(message.ObjectName, out placed))
            {
                Dropped.Add(receiver);
                return;
            }
            Activate();
            foreach (object component in placed)
            {
                MethodInfo method = component.GetType().GetMethod(message.Method, new[] { typeof(string) });
                if (method != null)
                    method.Invoke(component, new object[] { message.Text });
            }
        }
    }
}

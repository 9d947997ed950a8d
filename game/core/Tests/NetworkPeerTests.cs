// The peer link: the line a send makes, each channel's line reaching only that channel's event,
// and lines that name no channel, reach no one or break a handler.
using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class NetworkPeerTests : GameCoreFixture
    {
        PeerSessionDouble session;
        TestPeer peer;

        [SetUp]
        public void SetUpPeer()
        {
            session = new PeerSessionDouble();
            PeerSession.Current = session;
            peer = new TestPeer();
        }

        // Subscribes a recorder to the message event of the channel, by the event's name.
        static void Listen(NetworkPeer peer, PeerChannel channel, List<string> received)
        {
            EventInfo message = typeof(NetworkPeer).GetEvent(channel + "Message");
            Assert.IsNotNull(message, channel.ToString());
            message.AddEventHandler(peer, new Action<string>(text => received.Add(channel + ":" + text)));
        }

        [Test]
        public void SendsOneLineToThePeersObjectOfTheSameName()
        {
            peer.SendReliable(PeerChannel.Discus, PeerMessageClass.Athlete, "AthleteState|3|0.5");
            peer.SendUnreliable(PeerChannel.Lobby, PeerMessageClass.Flow, "Hello");
            Assert.AreEqual(2, session.Sent.Count);
            Assert.AreEqual("Peer", session.Sent[0].ObjectName);
            Assert.AreEqual(NetworkPeer.PeerReceiveMethod, session.Sent[0].Method);
            Assert.AreEqual("Discus|Athlete|AthleteState|3|0.5", session.Sent[0].Text);
            Assert.IsTrue(session.Sent[0].Reliable);
            Assert.AreEqual("Lobby|Flow|Hello", session.Sent[1].Text);
            Assert.IsFalse(session.Sent[1].Reliable);
        }

        [Test]
        public void EachChannelsLineReachesOnlyItsOwnEvent()
        {
            List<string> received = new List<string>();
            foreach (PeerChannel channel in Enum.GetValues(typeof(PeerChannel)))
                Listen(peer, channel, received);
            foreach (PeerChannel channel in Enum.GetValues(typeof(PeerChannel)))
            {
                received.Clear();
                peer.OnPeerMessage(NetworkPeer.BuildMessage(channel, PeerMessageClass.Flow, "Ready"));
                CollectionAssert.AreEqual(new[] { channel + ":Flow|Ready" }, received);
            }
            Assert.AreEqual(11, Enum.GetValues(typeof(PeerChannel)).Length);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void PayloadLosesOnlyTheLeadingChannelFieldAndReceiversDropEmptyFields()
        {
            ForEachCase(new object[][] {
                new object[] { "Lobby|Flow|Text|quoting Lobby|here", "Flow|Text|quoting Lobby|here" },
                new object[] { "Lobby|Flow|Lobby|Lobby|", "Flow|Lobby|Lobby|" },
                new object[] { "Lobby|Flow|Text||two||gaps", "Flow|Text||two||gaps" },
                new object[] { "Lobby||Flow|Ready", "|Flow|Ready" },
                new object[] { "||Lobby|Flow|Ready", "Flow|Ready" },
            }, c => PayloadLosesOnlyTheLeadingChannelFieldCase((string)c[0], (string)c[1]));
        }

        void PayloadLosesOnlyTheLeadingChannelFieldCase(string line, string payload)
        {
            List<string> received = new List<string>();
            Listen(peer, PeerChannel.Lobby, received);
            peer.OnPeerMessage(line);
            CollectionAssert.AreEqual(new[] { "Lobby:" + payload }, received);
            IList<string> fields = NetworkPeer.SplitFields(payload);
            CollectionAssert.DoesNotContain(fields, "");
            Assert.AreEqual("Flow", fields[0]);
        }

        [Test]
        public void LineNamingNoChannelIsDroppedWithALogLine()
        {
            ForEachCase(new object[][] {
                new object[] { "Nowhere|Flow|Ready" },
                new object[] { "lobby|Flow|Ready" },
                new object[] { "10|Flow|Ready" },
                new object[] { " Lobby|Flow|Ready" },
                new object[] { "Lobby, Discus|Flow|Ready" },
                new object[] { "|||" },
                new object[] { "" },
                new object[] { (string)null },
                new object[] { "Lob\nby|\u0001" },
            }, c => LineNamingNoChannelIsDroppedWithALogLineCase((string)c[0]));
        }

        void LineNamingNoChannelIsDroppedWithALogLineCase(string line)
        {
            List<string> received = new List<string>();
            Listen(peer, PeerChannel.Lobby, received);
            peer.OnPeerMessage(line);
            CollectionAssert.IsEmpty(received);
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Peer link: dropped a message that names no channel", Log[0]);
            StringAssert.DoesNotContain("\n", Log[0]);

            peer.OnPeerMessage("Lobby|Flow|Ready");
            CollectionAssert.AreEqual(new[] { "Lobby:Flow|Ready" }, received, "the link still works");
        }

        [Test]
        public void LineForAChannelNobodyListensToIsDroppedSilently()
        {
            peer.OnPeerMessage("Hurdles|Athlete|AthleteState|1");
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void FailingHandlerCostsALogLineAndOthersStillReceive()
        {
            List<string> received = new List<string>();
            peer.JavelinMessage += text => { throw new FormatException("not a number"); };
            Listen(peer, PeerChannel.Javelin, received);
            peer.OnPeerMessage("Javelin|Athlete|x");
            CollectionAssert.AreEqual(new[] { "Javelin:Athlete|x" }, received);
            Assert.AreEqual(1, Log.Count);
            StringAssert.Contains("dropped a message on Javelin (not a number)", Log[0]);
        }

        [Test]
        public void RepublishesSessionNoticesOnceThoughEnabledTwice()
        {
            int connected = 0, disconnected = 0;
            session.RaiseConnected("alone");
            peer.OnEnable();
            peer.OnEnable();
            session.RaiseConnected("peer-1");
            session.RaiseDisconnected("peer-1");
            peer.PeerConnected += () => ++connected;
            peer.PeerDisconnected += () => ++disconnected;
            session.RaiseConnected("peer-2");
            session.RaiseDisconnected("peer-2");
            session.RaiseDisconnected("peer-3");
            Assert.AreEqual(1, connected);
            Assert.AreEqual(2, disconnected);
        }
    }
}

// The network clock over recorded pings and replies, with level times set by hand: offsets and
// latencies worked out from the round trips, the latency filter, the ping run, and replies that
// are too slow or cannot be read.
using System.Collections.Generic;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class NetworkClockTests : GameCoreFixture
    {
        PeerSessionDouble session;
        TestNetworkClock clock;

        [SetUp]
        public void SetUpClock()
        {
            session = new PeerSessionDouble();
            PeerSession.Current = session;
            NetworkClock.ResetForTests();
            clock = new TestNetworkClock();
        }

        [TearDown]
        public void TearDownClock()
        {
            NetworkClock.ResetForTests();
        }

        [Test]
        public void BeforeAnyReplySyncedTimeIsTheLocalLevelTime()
        {
            clock.Now = 12.25f;
            Assert.AreEqual(12.25f, clock.SyncedTime());
            Assert.AreEqual(12.25f, clock.CurrentTime);
        }

        [Test]
        public void RoundTripsSetOffsetAndLatency()
        {
            // Ping at local 10.0; the peer answers at its 25.1; the reply arrives at local 10.2.
            clock.Now = 10f;
            clock.SendPing();
            Assert.AreEqual(1, session.Sent.Count);
            Assert.AreEqual("Clock", session.Sent[0].ObjectName);
            Assert.AreEqual(NetworkClock.PingMethod, session.Sent[0].Method);
            Assert.AreEqual("10", session.Sent[0].Text);
            Assert.IsFalse(session.Sent[0].Reliable);
            clock.Now = 10.2f;
            clock.OnPeerMessage("10|25.1");
            // latency (10.2 - 10) / 2 = 0.1; offset 25.1 - 10.2 = 14.9.
            Assert.AreEqual(0.1f, clock.Latency, 1e-5);
            Assert.AreEqual(14.9f, clock.Offset, 1e-5);
            Assert.AreEqual(25.2f, clock.SyncedTime(), 1e-5);

            // Second ping at local 11.7 carries 11.7 + 14.9 = 26.6; the reply (peer time 26.75)
            // arrives at local 11.9: now = 26.8, latency 0.1, offset 14.9 + (26.75 - 26.8).
            clock.Now = 11.7f;
            clock.SendPing();
            Assert.AreEqual(26.6f, float.Parse(session.Sent[1].Text, System.Globalization.CultureInfo.InvariantCulture),
                            1e-5);
            clock.Now = 11.9f;
            clock.OnPeerMessage(session.Sent[1].Text + "|26.75");
            Assert.AreEqual(14.85f, clock.Offset, 1e-4);
            Assert.AreEqual(0.1f, clock.Latency, 1e-4);
            Assert.AreEqual(2, clock.Samples.Count);
            Assert.AreEqual(11.9f + 14.85f + 0.1f, clock.SyncedTime(), 1e-4);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void AnsweringAPingLeavesTheEstimateAlone()
        {
            // A reply after a 0.4 s round trip: latency 0.2, offset 9 - 5.4.
            clock.Now = 5.4f;
            clock.OnPeerMessage("5|9");
            clock.Now = 7.5f;
            clock.OnPing("3.25");
            Assert.AreEqual(3.6f, clock.Offset, 1e-5);
            Assert.AreEqual(0.2f, clock.Latency, 1e-5);
            Assert.AreEqual(7.5f + 3.6f + 0.2f, clock.SyncedTime(), 1e-5);
            Assert.AreEqual("3.25|7.5", session.Sent[0].Text, "answered with the own level time");
            Assert.AreEqual(NetworkClock.PongMethod, session.Sent[0].Method);
            Assert.IsFalse(session.Sent[0].Reliable);
        }

        [Test]
        public void FilterDropsTheOutlierAndKeepsThree()
        {
            foreach (float sample in new[] { 0.10f, 0.11f, 0.12f, 0.90f })
                clock.AddSample(sample);
            // Median 0.12, deviation about 0.39: only 0.90 lies outside [-0.27, 0.51].
            CollectionAssert.AreEqual(new[] { 0.10f, 0.11f, 0.12f }, clock.Samples);
            Assert.AreEqual(0.11f, clock.Latency, 1e-6);

            // Median 0.11, deviation 0.0075: both ends lie outside and go.
            clock.AddSample(0.105f);
            CollectionAssert.AreEqual(new[] { 0.105f, 0.11f }, clock.Samples);
            Assert.AreEqual(0.1075f, clock.Latency, 1e-6);
        }

        [Test]
        public void TooSlowReplyIsDiscardedAndPingedAgain()
        {
            clock.Now = 12f;
            clock.OnPeerMessage("10|40");
            Assert.AreEqual(0f, clock.Offset, "half a round trip of exactly one second is not used");
            CollectionAssert.IsEmpty(clock.Samples);
            Assert.AreEqual(1, session.Sent.Count);
            Assert.AreEqual(NetworkClock.PingMethod, session.Sent[0].Method);
            Assert.AreEqual("12", session.Sent[0].Text);

            clock.OnPeerMessage("10.0001|40");
            Assert.AreEqual(28f, clock.Offset, 1e-4, "just under one second is used");
        }

        [Test]
        public void UnreadableReplyChangesNothing()
        {
            ForEachCase(new object[][] {
                new object[] { "abc|1" },
                new object[] { "1" },
                new object[] { "" },
                new object[] { (string)null },
                new object[] { "NaN|3" },
                new object[] { "1|Infinity" },
                new object[] { "1,5|3" },
                new object[] { "|||" },
            }, c => UnreadableReplyChangesNothingCase((string)c[0]));
        }

        void UnreadableReplyChangesNothingCase(string reply)
        {
            clock.Now = 4f;
            clock.OnPeerMessage("3.9|10");
            float offset = clock.Offset, latency = clock.Latency;
            clock.OnPeerMessage(reply);
            Assert.AreEqual(offset, clock.Offset);
            Assert.AreEqual(latency, clock.Latency);
            Assert.AreEqual(1, clock.Samples.Count);
            CollectionAssert.IsEmpty(session.Sent, "no new ping");
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Network clock: dropped a reply", Log[0]);
        }

        [Test]
        public void DuplicateReplyAfterTheOffsetMovedIsNotUsed()
        {
            clock.Now = 4f;
            clock.OnPeerMessage("3.8|10");
            clock.Now = 4.1f;
            clock.OnPeerMessage("3.8|10");
            // The copy is measured against the new offset 6: now 10.1, half the round trip 3.15 s.
            Assert.AreEqual(1, clock.Samples.Count);
            Assert.AreEqual(6f, clock.Offset, 1e-5);
            Assert.AreEqual(1, session.Sent.Count, "pinged again");
        }

        [Test]
        public void UnreadablePingIsNotAnswered()
        {
            clock.Now = 4f;
            clock.OnPeerMessage("3.9|10");
            clock.OnPing("soon");
            Assert.AreEqual(6f, clock.Offset, 1e-5);
            CollectionAssert.IsEmpty(session.Sent);
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Network clock: dropped a ping", Log[0]);
        }

        [Test]
        public void SyncRunSendsFivePingsOneAndAHalfSecondsApart()
        {
            clock.StartSync();
            List<int> sentAtTenths = new List<int>();
            for (int tenth = 1; tenth <= 100; ++tenth)
            {
                int before = session.Sent.Count;
                Clock.Frame(0.1);
                if (session.Sent.Count != before)
                    sentAtTenths.Add(tenth);
            }
            Assert.AreEqual(5, session.Sent.Count);
            CollectionAssert.AreEqual(new[] { 15, 30, 45, 60 }, sentAtTenths, "the first goes at once");
            Assert.AreEqual(0, Clock.RunningCount);
        }
    }
}

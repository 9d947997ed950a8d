// Two network clocks in one process, joined by linked peer sessions, whose level clocks differ by
// ten seconds: both synchronise, one starting later, and each ends estimating the other's clock.
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class TwoDeviceClockTests : GameCoreFixture
    {
        class ClockDevice
        {
            public readonly TestClock Frames = new TestClock();
            public readonly LinkedPeerSession Session = new LinkedPeerSession();
            public readonly TestNetworkClock Clock;
            readonly float m_LevelTimeAtStart;

            public ClockDevice(float levelTimeAtStart)
            {
                m_LevelTimeAtStart = levelTimeAtStart;
                Session.Activate = Activate;
                Activate();
                Clock = new TestNetworkClock { Now = levelTimeAtStart };
                Clock.Awake();
                Session.Place("Clock", Clock);
            }

            public float LevelTime { get { return Clock.Now; } }

            public void Activate()
            {
                PeerSession.Current = Session;
                GameClock.Current = Frames;
                NetworkClock.Instance = Clock;
            }

            public void BeginFrame(double seconds)
            {
                Clock.Now = m_LevelTimeAtStart + (float)(Frames.Time + seconds);
            }

            public void RunFrame(double seconds)
            {
                Activate();
                Frames.Frame(seconds);
            }
        }

        [TearDown]
        public void ForgetClock()
        {
            NetworkClock.ResetForTests();
        }

        static void Frame(ClockDevice first, ClockDevice second)
        {
            first.BeginFrame(FrameSeconds);
            second.BeginFrame(FrameSeconds);
            LinkedPeerSession.DeliverFrame(first.Session, second.Session);
            first.RunFrame(FrameSeconds);
            second.RunFrame(FrameSeconds);
        }

        [Test]
        public void BothDevicesSyncAndEachEstimatesTheOthersClock()
        {
            ClockDevice first = new ClockDevice(0f);
            ClockDevice second = new ClockDevice(10f);
            LinkedPeerSession.Link(first.Session, second.Session);
            first.Activate();
            first.Clock.StartSync();
            // The second device enters the scene half a second later, so its pings are answered
            // after the first device's last reply arrived.
            for (int frame = 0; frame < 15; ++frame)
                Frame(first, second);
            second.Activate();
            second.Clock.StartSync();
            for (int frame = 0; frame < 270; ++frame)
                Frame(first, second);

            Assert.AreEqual(0, first.Session.PendingCount + second.Session.PendingCount, "both runs are over");
            CollectionAssert.IsEmpty(first.Session.Dropped, "pings and replies reach allowed receivers");
            CollectionAssert.IsEmpty(second.Session.Dropped);
            Assert.AreEqual(3, first.Clock.Samples.Count, "three of the five samples kept");
            Assert.AreEqual(FrameSeconds, first.Clock.Latency, 1e-3, "a round trip of two frames each time");
            Assert.AreEqual(-first.Clock.Offset, second.Clock.Offset, 0.1, "opposite offsets");
            first.Activate();
            Assert.AreEqual(second.LevelTime, first.Clock.SyncedTime(), 0.01, "the first sees the second's clock");
            second.Activate();
            Assert.AreEqual(first.LevelTime, second.Clock.SyncedTime(), 0.01, "and the second the first's");
            CollectionAssert.IsEmpty(Log);
        }
    }
}

// The remote athlete's values between and past the buffered snapshots, at a display time 0.2 s
// behind a synchronised clock whose level time the test sets (offset and latency zero).
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class NetworkInterpolationTests : GameCoreFixture
    {
        TestNetworkClock clock;
        NetworkInterpolationBase remote;

        [SetUp]
        public void SetUpRemote()
        {
            NetworkClock.ResetForTests();
            clock = new TestNetworkClock();
            NetworkClock.Instance = clock;
            remote = new NetworkInterpolationBase();
        }

        [TearDown]
        public void TearDownRemote()
        {
            NetworkClock.ResetForTests();
        }

        // The values shown with the display time at displayTime.
        void ShowAt(double displayTime)
        {
            clock.Now = (float)(displayTime + 0.2);
            remote.Interpolate();
        }

        // Snapshots at 1, 2 and 3 s (added oldest first), a = 0.1, 0.3, 0.9 and b = 10, 20, 40.
        void AddThree()
        {
            remote.AddState(4, 0.1f, 10f, 1f);
            remote.AddState(4, 0.3f, 20f, 2f);
            remote.AddState(4, 0.9f, 40f, 3f);
        }

        [Test]
        public void ValuesAtAndBetweenSnapshots()
        {
            ForEachCase(new object[][] {
                new object[] { 0.5, 0.1f, 10f },
                new object[] { 1.0, 0.1f, 10f },
                new object[] { 1.5, 0.2f, 15f },
                new object[] { 2.0, 0.3f, 20f },
                new object[] { 2.75, 0.75f, 35f },
                new object[] { 3.0, 1.5f, 40f },
                new object[] { 9.0, 1.5f, 40f },
            }, c => ValuesAtAndBetweenSnapshotsCase((double)c[0], (float)c[1], (float)c[2]));
        }

        void ValuesAtAndBetweenSnapshotsCase(double displayTime, float a, float b)
        {
            AddThree();
            ShowAt(displayTime);
            Assert.AreEqual(a, remote.CurrentA, 1e-4);
            Assert.AreEqual(b, remote.CurrentB, 1e-3);
        }

        [Test]
        public void OneSnapshotIsShownAsItIs()
        {
            ForEachCase(new object[][] {
                new object[] { 0.5 },
                new object[] { 2.0 },
            }, c => OneSnapshotIsShownAsItIsCase((double)c[0]));
        }

        void OneSnapshotIsShownAsItIsCase(double displayTime)
        {
            remote.AddState(2, 0.4f, 7f, 1f);
            ShowAt(displayTime);
            Assert.AreEqual(0.4f, remote.CurrentA);
            Assert.AreEqual(7f, remote.CurrentB);
        }

        [Test]
        public void SnapshotsCloserThanATenThousandthAreNotDividedBy()
        {
            remote.AddState(1, 0.2f, 2f, 1f);
            remote.AddState(1, 0.8f, 8f, 1.00005f);
            ShowAt(1.00002);
            Assert.AreEqual(0.2f, remote.CurrentA, "the older one");
            Assert.AreEqual(2f, remote.CurrentB);
        }

        [Test]
        public void FirstValueAboveOneIsStoredAsOne()
        {
            remote.AddState(1, 3f, -2f, 1f);
            ShowAt(5);
            Assert.AreEqual(1f, remote.CurrentA);
            Assert.AreEqual(-2f, remote.CurrentB);
        }

        [Test]
        public void NewAthleteStateLeavesOneEntry()
        {
            AddThree();
            remote.AddState(5, 0.5f, 1f, 4f);
            Assert.AreEqual(1, remote.Count);
            Assert.AreEqual(5, remote.LastPlayerState);
            ShowAt(6);
            Assert.AreEqual(0.5f, remote.CurrentA, "no extrapolation against the earlier state");
        }

        [Test]
        public void BufferHoldsTheNewestTwenty()
        {
            for (int i = 1; i <= 25; ++i)
                remote.AddState(0, i * 0.01f, i, i);
            Assert.AreEqual(20, remote.Count);
            ShowAt(0);
            Assert.AreEqual(6f, remote.CurrentB, "the oldest kept is the sixth");
        }

        [Test]
        public void OutOfOrderSnapshotIsKeptWithOneLogLine()
        {
            remote.AddState(1, 0.1f, 10f, 1f);
            remote.AddState(1, 0.5f, 50f, 3f);
            remote.AddState(1, 0.3f, 30f, 2f);
            remote.AddState(1, 0.6f, 60f, 4f);
            Assert.AreEqual(4, remote.Count, "nothing dropped");
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Remote athlete: snapshot of 2 s arrived after one of 3 s", Log[0]);
            // Buffer, newest first: 4, 2, 3, 1; the display time 2.5 finds 2 first and is a quarter of the way to 4.
            ShowAt(2.5);
            Assert.AreEqual(0.375f, remote.CurrentA, 1e-4);
        }

        [Test]
        public void DuplicateSnapshotIsShownWithoutDividingByZero()
        {
            remote.AddState(1, 0.2f, 2f, 1f);
            remote.AddState(1, 0.4f, 4f, 2f);
            remote.AddState(1, 0.4f, 4f, 2f);
            ShowAt(1.5);
            Assert.AreEqual(0.3f, remote.CurrentA, 1e-4);
            ShowAt(2);
            Assert.AreEqual(0.4f, remote.CurrentA, "the extrapolation step of a repeated value is nothing");
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void SnapshotThatIsNotFiniteIsDropped()
        {
            ForEachCase(new object[][] {
                new object[] { float.NaN, 1f, 2f },
                new object[] { 0.5f, float.PositiveInfinity, 2f },
                new object[] { 0.5f, 1f, float.NaN },
                new object[] { 0.5f, 1f, float.NegativeInfinity },
            }, c => SnapshotThatIsNotFiniteIsDroppedCase((float)c[0], (float)c[1], (float)c[2]));
        }

        void SnapshotThatIsNotFiniteIsDroppedCase(float a, float b, float timestamp)
        {
            remote.AddState(1, 0.2f, 2f, 1f);
            remote.AddState(1, a, b, timestamp);
            Assert.AreEqual(1, remote.Count);
            Assert.AreEqual(1, Log.Count);
            StringAssert.StartsWith("Remote athlete: dropped a snapshot", Log[0]);
            ShowAt(3);
            Assert.AreEqual(0.2f, remote.CurrentA);
        }

        [Test]
        public void BeforeTheFirstSnapshotValuesStayOrCopyTheEmptyEntry()
        {
            remote.CurrentA = 0.7f;
            remote.CurrentB = 3f;
            ShowAt(-0.1);
            Assert.AreEqual(0.7f, remote.CurrentA, "display time before the empty entry's zero");
            Assert.AreEqual(3f, remote.CurrentB);
            ShowAt(1);
            Assert.AreEqual(0f, remote.CurrentA);
            Assert.AreEqual(0f, remote.CurrentB);
        }

        [Test]
        public void WithoutAClockTheValuesStayWithOneLogLine()
        {
            NetworkClock.ResetForTests();
            remote.AddState(1, 0.2f, 2f, 1f);
            remote.CurrentA = 0.9f;
            remote.Interpolate();
            remote.Interpolate();
            Assert.AreEqual(0.9f, remote.CurrentA);
            Assert.AreEqual(1, Log.Count);
        }
    }
}

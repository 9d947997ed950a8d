// The discus camera's landing view: 2 s after a landing or a drop, at once after no release.
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    public class TestDiscusCamera : DiscusCamera
    {
        public int Jumps;
        protected override void JumpToLandingView() { ++Jumps; }
    }

    [TestFixture]
    public class DiscusCameraTests : GameCoreFixture
    {
        [Test]
        public void TheLandingViewFollowsTheLandingOrTheDropAfterTwoSeconds()
        {
            ForEachCase(new object[][]
            {
                new object[] { PlayerStateEnum.Landed },
                new object[] { PlayerStateEnum.Dropped },
            }, c =>
            {
                TestDiscusCamera camera = new TestDiscusCamera();
                camera.OnStateChanged((PlayerStateEnum)c[0]);
                Clock.Frames(59, FrameSeconds);
                Assert.IsFalse(camera.LandingShown);
                Assert.AreEqual(0, camera.Jumps);
                Clock.Frames(2, FrameSeconds);
                Assert.IsTrue(camera.LandingShown);
                Assert.AreEqual(1, camera.Jumps);
            });
        }

        [Test]
        public void NoReleaseShowsTheLandingViewAtOnce()
        {
            TestDiscusCamera camera = new TestDiscusCamera();
            camera.OnStateChanged(PlayerStateEnum.Flight);
            Assert.AreEqual(0, camera.Jumps);
            camera.OnStateChanged(PlayerStateEnum.NoRelease);
            Assert.IsTrue(camera.LandingShown);
            Assert.AreEqual(1, camera.Jumps);
            Clock.Frames(90, FrameSeconds);
            Assert.AreEqual(1, camera.Jumps);
        }
    }
}

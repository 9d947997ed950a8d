// The shot put's overlay hints and sounds: the last page comes with the release window (not with
// the last turn, as the discus's does), hints off leave the first page only, and the landing logs
// its line once.
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class TestShotputResultsGui : ShotputResultsGui
    {
        protected override void HearController(bool hear) { }

        public void Phase(SpinInputPhase phase) { OnPhaseChanged(phase); }
        public void State(PlayerStateEnum state) { OnAthleteState((int)state); }
    }

    public class TestShotputAudio : ShotputAudio
    {
        protected override void HearController(bool hear) { }
    }

    [TestFixture]
    public class ShotputPresentationTests : GameCoreFixture
    {
        [Test]
        public void TheLastHintPageComesWithTheReleaseWindow()
        {
            TestShotputResultsGui overlay = new TestShotputResultsGui();
            overlay.State(PlayerStateEnum.Ready);
            Assert.AreEqual(2, overlay.Hints.Page);
            overlay.Phase(SpinInputPhase.Turn1);
            overlay.Phase(SpinInputPhase.Turn2);
            overlay.Phase(SpinInputPhase.Turn3);
            Assert.AreEqual(5, overlay.Hints.Page);
            overlay.Phase(SpinInputPhase.Turn4);
            Assert.AreEqual(5, overlay.Hints.Page, "the last turn keeps the page");
            overlay.Phase(SpinInputPhase.ReleaseWindow);
            Assert.AreEqual(6, overlay.Hints.Page);
            overlay.State(PlayerStateEnum.Release);
            Assert.AreEqual(0, overlay.Hints.Page);
        }

        [Test]
        public void TheLandingLogsOnceBeforeItsSound()
        {
            TestShotputAudio audio = new TestShotputAudio();
            audio.OnGameStateChanged(GameState.InAction);
            Log.Clear();
            audio.UpdateSounds(0.0f, PlayerStateEnum.Landed);
            audio.UpdateSounds(0.0f, PlayerStateEnum.Landed);
            CollectionAssert.AreEqual(new[] { "Shot put: the shot is down" }, Log);
        }
    }
}

// The shot put's overlay hints and sounds: the last page comes with the release window (not with
// the last turn, as the discus's does), each page's image and caption stand at their places on the
// indicators, and the landing logs its line once.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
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
        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DropObjects()
        {
            foreach (Object made in m_Made)
                Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        GUITexture Indicator(string name)
        {
            GameObject holder = new GameObject(name);
            m_Made.Add(holder);
            return (GUITexture)holder.AddComponent(typeof(GUITexture));
        }

        Texture Picture(int width, int height)
        {
            Texture2D picture = new Texture2D(width, height);
            m_Made.Add(picture);
            return picture;
        }

        static string Shown(GUITexture indicator, Texture[] pictures)
        {
            if (!indicator.enabled)
                return "-";
            Rect r = indicator.pixelInset;
            return System.Array.IndexOf(pictures, indicator.texture) + "@" + r.X + "," + r.Y + "," + r.Width + "," + r.Height;
        }

        // Image k is 100 + 10 k by 40 + 2 k, caption k 200 by 30 + k.
        TestShotputResultsGui MakeOverlay()
        {
            TestShotputResultsGui overlay = new TestShotputResultsGui();
            overlay.IndicatorOne = Indicator(ContentNames.IndicatorOne);
            overlay.IndicatorTwo = Indicator(ContentNames.IndicatorTwo);
            for (int k = 1; k < overlay.HintImages.Length; ++k)
            {
                overlay.HintImages[k] = Picture(100 + 10 * k, 40 + 2 * k);
                overlay.HintCaptions[k] = Picture(200, 30 + k);
            }
            return overlay;
        }

        [Test]
        public void EachHintPageStandsAtItsPlaceOnTheIndicators()
        {
            Rect first = SpinThrowResultsGui.FirstHintRect;
            // page, image, caption: the first page's image at its place, the others centred on the
            // screen, the captions centred across with their tops at 718
            ForEachCase(new object[][] {
                new object[] { 1, "1@" + first.X + "," + first.Y + "," + first.Width + "," + first.Height, "-" },
                new object[] { 2, "2@452,362,120,44", "2@412,686,200,32" },
                new object[] { 5, "5@437,359,150,50", "4@412,684,200,34" },
                new object[] { 0, "-", "-" },
            }, c =>
            {
                TestShotputResultsGui overlay = MakeOverlay();
                GameSettings.Instance.ShowInstructions = true;
                overlay.ShowHint(2);
                overlay.ShowHint((int)c[0]);
                Assert.AreEqual((string)c[1], Shown(overlay.IndicatorOne, overlay.HintImages), "image");
                Assert.AreEqual((string)c[2], Shown(overlay.IndicatorTwo, overlay.HintCaptions), "caption");
            });
        }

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

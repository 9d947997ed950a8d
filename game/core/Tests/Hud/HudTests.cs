// The event HUD bases over a real UI root: the widgets built and HudReady raised once (before the
// attempt marks exist), pause and resume showing the pause screen and bringing the bar, the pause
// button and the marks back as they were, the best-result marker by state and event, the slides
// frame by frame (replaced by a new start, ended at once by a long frame), the buttons and toggles
// driven by touches, and the attempt marks of the current player.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using ToolkitTests;

namespace GameCoreTests
{
    [TestFixture]
    public class HudTests : GameCoreFixture
    {
        class ResultsDouble : IEventResults
        {
            public void SubmitAttempt(int attemptNumber, ValueSuccessAttempt attempt, CurrentPlayerEnum player) { }
            public void SubmitRun(float time, CurrentPlayerEnum player) { }
            public string TargetText(CurrentPlayerEnum player) { return string.Empty; }
            public Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> AttemptTables { get; set; }
            public Dictionary<CurrentPlayerEnum, float> RunTimes { get; set; }
            public float BestValidAttempt(CurrentPlayerEnum player) { return 0f; }
            public int EventPointsOne { get; set; }
            public int EventPointsTwo { get; set; }
        }

        UIRoot m_Root;
        FlowDouble m_Flow;
        ClickCounter m_Clicks;
        ResultsDouble m_Results;
        SteppedHud m_Hud;
        int m_Finger;

        [SetUp]
        public void MakeHud()
        {
            m_Root = UIRootScene.MakeRoot(16);
            m_Flow = new FlowDouble();
            m_Clicks = new ClickCounter();
            m_Results = new ResultsDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Results, SceneLocator.FlowTag);
            Scene.Add(m_Clicks, SceneLocator.AudioTag);
            m_Hud = new SteppedHud();
            m_Flow.Paused.Add(m_Hud);
            m_Hud.Start();
        }

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        static float Y(UISprite sprite)
        {
            return sprite.transform.position.y;
        }

        static void At(Vector3 expected, UISprite sprite, string message)
        {
            Vector3 p = sprite.transform.position;
            Assert.AreEqual(expected.x, p.x, 1e-4f, message + " x");
            Assert.AreEqual(expected.y, p.y, 1e-4f, message + " y");
            Assert.AreEqual(expected.z, p.z, 1e-4f, message + " z");
        }

        // A finger down and up at a toolkit position (y downwards).
        void Tap(float x, float y)
        {
            int finger = ++m_Finger;
            Vector2 at = new Vector2(x, y);
            m_Root.ProcessToolkitTouch(finger, at, TouchPhase.Began);
            m_Root.CloseUnseenTouches();
            m_Root.ProcessToolkitTouch(finger, at, TouchPhase.Ended);
            m_Root.CloseUnseenTouches();
            m_Root.CloseUnseenTouches();
        }

        void PauseScreenShown(bool shown, string message)
        {
            foreach (UISprite sprite in new UISprite[] { m_Hud.ResumeButton, m_Hud.EffectsToggle, m_Hud.MusicToggle,
                                                         m_Hud.InstructionsToggle })
                Assert.AreEqual(!shown, sprite.hidden, message);
        }

        [Test]
        public void BuildingPlacesTheWidgetsAndRaisesHudReadyOnceBeforeTheMarks()
        {
            GameSettings.Instance.SetMusicEnabled(false);
            Assert.IsTrue(GameSettings.Instance.EffectsEnabled);
            m_Flow.SetPaused(true);
            Assert.IsNull(m_Hud.Bar, "pausing before the build touches nothing");
            m_Flow.SetPaused(false);

            m_Hud.BuildWidgets();
            CollectionAssert.AreEqual(new[] { "marks 0" }, m_Hud.Ready, "raised once, before the marks exist");
            Assert.IsTrue(m_Hud.Built);
            Assert.Contains(EventHudBase.AtlasSizeLine + "1024 x 512", Log);
            Assert.Contains(EventHudBase.ScreenWidthLine + "1024", Log);

            At(new Vector3(0f, 62f, 10f), m_Hud.Bar, "bar above the top edge");
            Assert.AreEqual(m_Root.Atlas(0, 446, 1024, 62), m_Hud.Bar.uvFrame);
            At(new Vector3(0f, 42f, 2f), m_Hud.PauseButton, "pause button above the top edge");
            Assert.IsFalse(m_Hud.PauseButton.hidden, "the pause button slides in rather than showing");
            Assert.AreEqual(m_Root.Atlas(333, 114, 54, 42), m_Hud.PauseButton.highlightedUVframe);
            At(new Vector3(456f, -626f, 2f), m_Hud.ResumeButton, "resume button");
            At(new Vector3(250f, -58f, 2f), m_Hud.BestMarker, "best marker");
            Assert.IsTrue(m_Hud.BestMarker.hidden);
            PauseScreenShown(false, "the pause screen starts hidden");
            // A toggle shows its first texture while its setting is on.
            Assert.AreEqual(m_Root.Atlas(547, 567, 130, 130), m_Hud.EffectsToggle.uvFrame, "effects on");
            Assert.AreEqual(m_Root.Atlas(37, 567, 130, 130), m_Hud.MusicToggle.uvFrame, "music off");
            Assert.AreEqual(m_Root.Atlas(331, 299, 130, 130), m_Hud.InstructionsToggle.uvFrame, "instructions on");
            Assert.AreEqual(3, m_Hud.AttemptMarks.Count);
            for (int k = 0; k < 3; ++k)
            {
                At(new Vector3(60f + 40f * k, 32f, 2f), m_Hud.AttemptMarks[k], "mark " + k);
                Assert.AreEqual(m_Hud.EmptyMarkUV, m_Hud.AttemptMarks[k].uvFrame);
            }
        }

        [Test]
        public void PausingShowsThePauseScreenAndResumingBringsBackWhatWasShown()
        {
            m_Hud.BuildWidgets();
            // Row: the bar before the pause, and the state the game resumes in.
            var cases = new[] {
                new { barShown = true, state = GameState.InAction, barAfter = 0f, pauseAfter = 1f, rowsAfter = -3f },
                new { barShown = false, state = GameState.InAction, barAfter = 62f, pauseAfter = 1f, rowsAfter = -3f },
                new { barShown = true, state = GameState.GetReady, barAfter = 0f, pauseAfter = 1f, rowsAfter = 32f },
                new { barShown = true, state = GameState.EventOver, barAfter = 62f, pauseAfter = 42f, rowsAfter = 32f },
            };
            foreach (var c in cases)
            {
                string name = c.state + " with the bar " + (c.barShown ? "shown" : "hidden");
                m_Flow.Enter(c.state);
                if (c.barShown)
                    m_Hud.ShowBar();
                else
                    m_Hud.HideBar();
                m_Hud.ShowPauseButton();
                m_Hud.ShowRows();
                m_Hud.Frames(90);

                m_Flow.SetPaused(true);
                PauseScreenShown(true, name + " paused");
                m_Hud.Frames(90);
                Assert.AreEqual(62f, Y(m_Hud.Bar), name + ": the bar hides while paused");
                Assert.AreEqual(42f, Y(m_Hud.PauseButton), name + ": the pause button hides");
                Assert.AreEqual(32f, Y(m_Hud.AttemptMarks[2]), name + ": the marks hide");
                Assert.AreEqual(c.barShown, m_Hud.BarShownUnpaused, name + ": the pause keeps the bar's direction");

                m_Flow.SetPaused(false);
                PauseScreenShown(false, name + " resumed");
                m_Hud.Frames(90);
                Assert.AreEqual(c.barAfter, Y(m_Hud.Bar), name + ": bar");
                Assert.AreEqual(c.pauseAfter, Y(m_Hud.PauseButton), name + ": pause button");
                Assert.AreEqual(c.rowsAfter, Y(m_Hud.AttemptMarks[0]), name + ": marks");
                m_Hud.HidePauseButton();
                m_Hud.HideRows();
                m_Hud.Frames(90);
            }
        }

        [Test]
        public void TheBestMarkerShowsInTheAttemptsWarmUpWithAStoredResultButNeverForTheJavelin()
        {
            m_Hud.BuildWidgets();
            var cases = new[] {
                new { gameEvent = EventEnum.Discus, best = 60f, state = GameState.GetReady, shown = true },
                new { gameEvent = EventEnum.Longjump, best = 7f, state = GameState.AttemptStart, shown = true },
                new { gameEvent = EventEnum.Discus, best = 60f, state = GameState.InAction, shown = false },
                new { gameEvent = EventEnum.Shotput, best = 0f, state = GameState.GetReady, shown = false },
                new { gameEvent = EventEnum.Javelin, best = 80f, state = GameState.GetReady, shown = false },
            };
            foreach (var c in cases)
            {
                Preferences.Store = new MemoryPreferences();
                GameSession.Instance.CurrentEvent = c.gameEvent;
                if (c.best != 0f)
                    SaveGame.UpdateBestDistance(c.best, c.gameEvent);
                m_Flow.Enter(c.state);
                Assert.AreEqual(!c.shown, m_Hud.BestMarker.hidden, c.gameEvent + " " + c.state);
                Assert.AreEqual(c.shown, m_Hud.MarkerShown);
                m_Flow.SetPaused(true);
                Assert.IsTrue(m_Hud.BestMarker.hidden, "a pause hides the marker");
                m_Flow.SetPaused(false);
                Assert.AreEqual(!c.shown, m_Hud.BestMarker.hidden, "the marker comes back only if it was shown");
                m_Flow.Enter(GameState.Welcome);
            }
        }

        [Test]
        public void SlidesStepByTheFrameTimeAndANewStartTurnsThemAround()
        {
            m_Hud.BuildWidgets();
            m_Hud.ShowBar();
            Assert.AreEqual(62f - 2f, Y(m_Hud.Bar), 1e-4f, "the first step runs at the start");
            m_Hud.Frames(29);
            Assert.AreEqual(2f, Y(m_Hud.Bar), 1e-3f, "60 units a second");
            m_Hud.Frame(1f / 30f);
            Assert.AreEqual(0f, Y(m_Hud.Bar), "placed exactly at the shown end");
            m_Hud.Frame(1f / 30f);
            Assert.IsFalse(m_Hud.Sliding(EventHudBase.BarSlideRoutine), "ended");

            m_Hud.HideBar();
            m_Hud.Frames(9);
            Assert.AreEqual(20f, Y(m_Hud.Bar), 1e-3f, "hiding for ten steps");
            m_Hud.ShowBar();
            Assert.AreEqual(18f, Y(m_Hud.Bar), 1e-3f, "turned around where it was");
            m_Hud.Frames(20);
            Assert.AreEqual(0f, Y(m_Hud.Bar), "shown again");

            // A long frame ends a slide at once at its end, for all three marks.
            m_Hud.ShowRows();
            m_Hud.HideRows();
            m_Hud.Frame(5f);
            m_Hud.ShowRows();
            m_Hud.Frame(5f);
            Assert.IsFalse(m_Hud.Sliding(FieldEventHud.RowsSlideRoutine));
            for (int k = 0; k < 3; ++k)
                At(new Vector3(60f + 40f * k, -3f, 2f), m_Hud.AttemptMarks[k], "mark " + k);
            m_Hud.DeltaTime = 1f / 30f;
            m_Hud.ShowPauseButton();
            Assert.AreEqual(42f - 2f, Y(m_Hud.PauseButton), 1e-4f);
            m_Hud.Frame(5f);
            Assert.AreEqual(1f, Y(m_Hud.PauseButton), "the pause button stops one unit low");
        }

        [Test]
        public void TouchesOnTheButtonsAndTogglesPauseResumeAndChangeTheSettings()
        {
            m_Hud.BuildWidgets();
            m_Flow.Enter(GameState.InAction);
            m_Hud.ShowPauseButton();
            m_Hud.Frame(5f);
            Tap(27f, 20f);
            CollectionAssert.AreEqual(new[] { "SetPaused True" }, m_Flow.Calls, "the pause button");
            Assert.IsTrue(m_Hud.Paused);
            PauseScreenShown(true, "paused by the button");

            GameSettings settings = GameSettings.Instance;
            Tap(95f, 80f);
            Assert.IsFalse(settings.EffectsEnabled, "effects toggled off");
            Assert.AreEqual(m_Root.Atlas(377, 567, 130, 130), m_Hud.EffectsToggle.uvFrame);
            Tap(237f, 80f);
            Assert.IsFalse(settings.MusicEnabled, "music toggled off");
            Tap(379f, 80f);
            Assert.IsFalse(settings.ShowInstructions, "instructions toggled off");
            Tap(95f, 80f);
            Assert.IsTrue(settings.EffectsEnabled, "effects back on");

            Tap(514f, 684f);
            Assert.AreEqual("SetPaused False", m_Flow.Calls[m_Flow.Calls.Count - 1], "the resume button");
            Assert.IsFalse(m_Hud.Paused);
            PauseScreenShown(false, "resumed");
            Assert.AreEqual(6, m_Clicks.Count, "every press clicks");
            Tap(95f, 80f);
            Assert.IsTrue(settings.EffectsEnabled, "a hidden toggle takes no touch");
        }

        [Test]
        public void WithoutAUIRootTheBuildIsLoggedAndNothingIsReady()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
            m_Hud.BuildWidgets();
            Assert.IsFalse(m_Hud.Built);
            CollectionAssert.IsEmpty(m_Hud.Ready);
            Assert.Contains(EventHudBase.NoRootLine, Log);
            m_Flow.SetPaused(true);
            Assert.IsTrue(m_Hud.Paused, "pausing an unbuilt HUD changes only its flag");
        }

        [Test]
        public void TheAttemptMarksShowTheCurrentPlayersAttempts()
        {
            m_Hud.BuildWidgets();
            m_Results.AttemptTables = new Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> {
                { CurrentPlayerEnum.PlayerOne, new Dictionary<int, ValueSuccessAttempt> {
                    { 1, new ValueSuccessAttempt(7.1f, true) }, { 2, new ValueSuccessAttempt(0f, false) } } },
                { CurrentPlayerEnum.PlayerTwo, new Dictionary<int, ValueSuccessAttempt> {
                    { 3, new ValueSuccessAttempt(6.5f, true) } } },
            };
            var cases = new[] {
                new { player = CurrentPlayerEnum.PlayerOne, marks = new[] { m_Hud.ValidMarkUV, m_Hud.FailMarkUV, m_Hud.EmptyMarkUV } },
                new { player = CurrentPlayerEnum.PlayerTwo, marks = new[] { m_Hud.EmptyMarkUV, m_Hud.EmptyMarkUV, m_Hud.ValidMarkUV } },
            };
            foreach (var c in cases)
            {
                GameSession.Instance.CurrentPlayer = c.player;
                m_Hud.UpdateAttemptMarks();
                for (int k = 0; k < 3; ++k)
                    Assert.AreEqual(c.marks[k], m_Hud.AttemptMarks[k].uvFrame, c.player + " mark " + k);
            }
            Assert.AreEqual(m_Root.Atlas(442, 222, 32, 32), m_Hud.FailMarkUV);
            Assert.AreEqual(m_Root.Atlas(331, 223, 32, 32), m_Hud.ValidMarkUV);
            m_Results.AttemptTables = null;
            m_Hud.UpdateAttemptMarks();
            Assert.AreEqual(m_Hud.EmptyMarkUV, m_Hud.AttemptMarks[0].uvFrame, "no tables yet");
        }
    }
}

// The in-game overlay's pages and buttons, with the GUI calls recorded: which page each state and
// pause draw, the panels per game mode, the continue button per play type and its ready handshake
// in TwoDevices mode, the standings texts and the last event's standings, the best-result label,
// the handshake flags and the indicators on pause.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class OverlayTests : GameCoreFixture
    {
        class RecordingOverlay : InGameOverlay
        {
            public readonly List<string> Drawn = new List<string>();
            public readonly List<Rect> ButtonRects = new List<Rect>();
            // The button texts pressed in the next pass.
            public readonly List<string> Press = new List<string>();
            public int Clicks;
            public int Restores;

            protected internal override void UseSkin() { Drawn.Add("skin"); }
            protected internal override void Label(Rect position, string text, string styleName)
            {
                Drawn.Add("label " + text + " " + styleName);
            }
            protected internal override bool Button(Rect position, string text)
            {
                Drawn.Add("button " + text);
                ButtonRects.Add(position);
                return Press.Contains(text);
            }
            protected internal override void DrawTexture(Rect position, Texture texture) { Drawn.Add("texture"); }
            protected internal override float ScreenHeight() { return 768f; }
            public override void DrawPlayerPanel(CurrentPlayerEnum player, float y) { Drawn.Add("panel " + player + " " + y); }
            public override void DrawPlayPage() { Drawn.Add("play page"); }
            public override void RestoreIndicators() { ++Restores; }

            public void Pass()
            {
                Drawn.Clear();
                ButtonRects.Clear();
                OnGUI();
                Press.Clear();
            }

            public List<string> Buttons()
            {
                return Drawn.FindAll(d => d.StartsWith("button "));
            }
        }

        class ClickCounter : IEventAudio
        {
            public int Count;
            public void PlayEffect() { ++Count; }
            public void OnGameStateChanged(Common.InGame.GameState state) { }
        }

        FlowDouble m_Flow;
        RecordingOverlay m_Overlay;
        ClickCounter m_Clicks;

        [SetUp]
        public void MakeOverlay()
        {
            m_Flow = new FlowDouble();
            m_Clicks = new ClickCounter();
            m_Overlay = new RecordingOverlay { Flow = m_Flow, Audio = m_Clicks };
            m_Flow.GameStateChanged += m_Overlay.OnGameStateChanged;
            m_Overlay.PausedChanged += m_Overlay.SetVisible;
        }

        void Session(GameModeEnum mode, PlayTypeEnum playType, EventEnum gameEvent = EventEnum.Discus)
        {
            GameSession session = GameSession.Instance;
            session.GameMode = mode;
            session.PlayType = playType;
            session.CurrentEvent = gameEvent;
        }

        [Test]
        public void EachStateDrawsItsPageAndPauseDrawsThePausePage()
        {
            Session(GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            var cases = new[] {
                new { state = GameState.Presentation, first = "play page" },
                new { state = GameState.InAction, first = "play page" },
                new { state = GameState.EventOver, first = "panel PlayerOne 319.5" },
                new { state = GameState.Standings, first = "texture" },
                new { state = GameState.Leaving, first = "texture" },
            };
            GameSession.Instance.Programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Javelin, EventEnum.Hurdles,
                                                                   EventEnum.Longjump, EventEnum.Shotput };
            foreach (var c in cases)
            {
                m_Flow.Enter(c.state);
                m_Overlay.Pass();
                Assert.AreEqual("skin", m_Overlay.Drawn[0], c.state + " makes the skin current first");
                Assert.AreEqual(c.first, m_Overlay.Drawn[1], c.state.ToString());
            }
            m_Flow.Enter(GameState.EventOver);
            m_Overlay.SetPaused(true);
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "skin", "panel PlayerOne 319.9", "button " + InGameOverlay.QuitText },
                                      m_Overlay.Drawn, "single-player pause page");
            Assert.AreEqual(new Rect(10f, 768f - 178f, 426f, 168f).ToString(), m_Overlay.ButtonRects[0].ToString());
            Session(GameModeEnum.SharedDevice, PlayTypeEnum.SingleEvent);
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "skin", "panel PlayerOne 106.5", "panel PlayerTwo 534.63",
                                              "button " + InGameOverlay.QuitText }, m_Overlay.Drawn, "two-player pause page");
            m_Overlay.Press.Add(InGameOverlay.QuitText);
            m_Overlay.Pass();
            Assert.AreEqual(1, m_Flow.Count("QuitEvent"));
            Assert.AreEqual(1, m_Clicks.Count);
        }

        [Test]
        public void TheResultsPageContinueButtonFollowsThePlayTypeAndMode()
        {
            var cases = new[] {
                new { mode = GameModeEnum.SinglePlayer, play = PlayTypeEnum.SingleEvent, label = InGameOverlay.PlayAgainText },
                new { mode = GameModeEnum.SharedDevice, play = PlayTypeEnum.Competition, label = InGameOverlay.NextEventText },
                new { mode = GameModeEnum.SinglePlayer, play = PlayTypeEnum.Unchosen, label = (string)null },
            };
            m_Flow.Enter(GameState.EventOver);
            foreach (var c in cases)
            {
                Session(c.mode, c.play);
                m_Flow.Calls.Clear();
                m_Clicks.Count = 0;
                m_Overlay.Pass();
                List<string> buttons = m_Overlay.Buttons();
                Assert.AreEqual("button " + InGameOverlay.QuitText, buttons[0], c.play + " quit first");
                Assert.AreEqual(m_Overlay.ResultsLeftButtonRect.ToString(), m_Overlay.ButtonRects[0].ToString());
                if (c.label == null)
                {
                    Assert.AreEqual(1, buttons.Count, "no continue button without a play type");
                    continue;
                }
                Assert.AreEqual("button " + c.label, buttons[1], c.play.ToString());
                m_Overlay.Press.Add(c.label);
                m_Overlay.Pass();
                CollectionAssert.AreEqual(new[] { "AdvanceGameState" }, m_Flow.Calls, c.mode + " continue");
                Assert.AreEqual(1, m_Clicks.Count, c.mode + " click");
            }
        }

        [Test]
        public void TwoDevicesContinueWaitsForThePeerAndTheTurnHolderAdvances()
        {
            Session(GameModeEnum.TwoDevices, PlayTypeEnum.SingleEvent);
            m_Flow.Enter(GameState.EventOver);
            m_Overlay.Press.Add(InGameOverlay.PlayAgainText);
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "SendReady" }, m_Flow.Calls, "first to press");
            Assert.IsTrue(m_Flow.LocalReady);
            m_Overlay.Pass();
            Assert.AreEqual("button " + InGameOverlay.WaitingText, m_Overlay.Buttons()[1], "the first sees the waiting label");
            // Pressing the waiting label sends no second ready, which would outlive the peer's
            // clearing of its flags and let its next page advance alone.
            m_Overlay.Press.Add(InGameOverlay.WaitingText);
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "SendReady" }, m_Flow.Calls, "the waiting label does nothing");
            Assert.AreEqual(1, m_Clicks.Count);

            // The second device to press, with and without the turn.
            foreach (bool turn in new[] { true, false })
            {
                m_Flow.Calls.Clear();
                m_Flow.LocalReady = false;
                m_Flow.PeerReady = true;
                m_Flow.LocalTurn = turn;
                m_Overlay.Press.Add(InGameOverlay.PlayAgainText);
                m_Overlay.Pass();
                CollectionAssert.AreEqual(turn ? new[] { "SendReady", "AdvanceGameState" } : new[] { "SendReady" },
                                          m_Flow.Calls, "second to press, turn " + turn);
            }
        }

        [Test]
        public void StandingsShowTheTextsAndTheLastEventOnlyTheQuitButton()
        {
            Session(GameModeEnum.SharedDevice, PlayTypeEnum.Competition);
            GameSession session = GameSession.Instance;
            session.Programme = new List<EventEnum> { EventEnum.HundredMetres, EventEnum.Longjump, EventEnum.Shotput,
                                                      EventEnum.Highjump, EventEnum.FourHundred };
            session.PlayerOnePoints = new List<float> { 800f, 700f };
            session.PlayerTwoPoints = new List<float> { 600f };
            m_Flow.PeerReady = true;
            m_Flow.LocalReady = true;
            m_Flow.Enter(GameState.Standings);
            Assert.AreEqual(TextFormat.ProgrammeListText(), m_Overlay.StandingsEvents);
            Assert.AreEqual(TextFormat.PointsTextOne(), m_Overlay.StandingsPlayerOne);
            Assert.AreEqual(TextFormat.PointsTextTwo(), m_Overlay.StandingsPlayerTwo);
            Assert.IsFalse(m_Flow.PeerReady || m_Flow.LocalReady, "entering the standings clears the handshake");

            session.CompetitionIndex = 1;
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "skin", "texture",
                                              "label " + InGameOverlay.StandingsTitleText + " " + InGameOverlay.TitleStyle,
                                              "label " + m_Overlay.StandingsEvents + " " + InGameOverlay.EventsColumnStyle,
                                              "label " + m_Overlay.StandingsPlayerOne + " " + InGameOverlay.PlayerColumnStyle,
                                              "label " + m_Overlay.StandingsPlayerTwo + " " + InGameOverlay.PlayerColumnStyle,
                                              "button " + InGameOverlay.NextEventText, "button " + InGameOverlay.QuitText },
                                      m_Overlay.Drawn);
            m_Overlay.Press.Add(InGameOverlay.NextEventText);
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "AdvanceGameState" }, m_Flow.Calls);
            Assert.AreEqual(0, m_Clicks.Count, "the standings' continue plays no click");

            session.CompetitionIndex = InGameOverlay.LastCompetitionIndex;
            m_Overlay.Pass();
            CollectionAssert.AreEqual(new[] { "button " + InGameOverlay.QuitText }, m_Overlay.Buttons(), "after the last event");

            // A single player has no second column.
            Session(GameModeEnum.SinglePlayer, PlayTypeEnum.Competition);
            m_Flow.Enter(GameState.Leaving);
            m_Flow.Enter(GameState.Standings);
            Assert.AreEqual(string.Empty, m_Overlay.StandingsPlayerTwo);
        }

        [Test]
        public void TheBestResultLabelNeedsAStoredResultAndIsNeverShownForTheJavelin()
        {
            var cases = new[] {
                new { gameEvent = EventEnum.Discus, best = 61.5f, state = GameState.AttemptStart, shown = true },
                new { gameEvent = EventEnum.HundredMetres, best = 10.25f, state = GameState.GetReady, shown = true },
                new { gameEvent = EventEnum.Discus, best = 61.5f, state = GameState.InAction, shown = false },
                new { gameEvent = EventEnum.Longjump, best = 0f, state = GameState.AttemptStart, shown = false },
                new { gameEvent = EventEnum.Javelin, best = 80f, state = GameState.GetReady, shown = false },
            };
            Session(GameModeEnum.SinglePlayer, PlayTypeEnum.SingleEvent);
            foreach (var c in cases)
            {
                GameSession.Instance.CurrentEvent = c.gameEvent;
                Preferences.Store = new MemoryPreferences();
                if (c.best != 0f)
                    SaveGame.UpdateBestDistance(c.best, c.gameEvent);
                m_Flow.Enter(GameState.Presentation);
                m_Flow.Enter(GameState.AttemptStart);
                m_Flow.Enter(c.state);
                m_Overlay.Pass();
                string label = "label " + string.Format(InGameOverlay.BestResultFormat, c.best,
                                                        InGameOverlay.UnitTextFor(c.gameEvent)) + " " + InGameOverlay.BestResultStyle;
                Assert.AreEqual(c.shown, m_Overlay.Drawn.Contains(label), c.gameEvent + " " + c.state);
            }
            Assert.AreEqual(InGameOverlay.TimeUnitText, InGameOverlay.UnitTextFor(EventEnum.Hurdles));
            Assert.AreEqual(InGameOverlay.DistanceUnitText, InGameOverlay.UnitTextFor(EventEnum.Polevault));
            Assert.AreEqual(string.Empty, InGameOverlay.UnitTextFor((EventEnum)10));
        }

        [Test]
        public void WelcomeClearsTheHandshakeAndResumingRestoresTheIndicators()
        {
            m_Flow.PeerReady = true;
            m_Flow.LocalReady = true;
            m_Flow.Enter(GameState.Welcome);
            Assert.IsFalse(m_Flow.PeerReady || m_Flow.LocalReady);
            m_Overlay.SetPaused(true);
            Assert.AreEqual(0, m_Overlay.Restores, "pausing hides, without indicators found nothing to hide");
            m_Overlay.SetPaused(false);
            Assert.AreEqual(1, m_Overlay.Restores, "resuming hands the indicators to the discipline");
        }
    }
}

// The in-game overlay in the engine's GUI passes: a press and release over a button acts once,
// paint passes draw every page with the skin's named styles (textures that did not load left out),
// and the best-result label and the player's caption in the top bar draw in their styles, their
// whole text on screen in the game's skin.
using System;
using System.Collections.Generic;
using System.Reflection;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class OverlayPassTests : GameCoreFixture
    {
        class PlainOverlay : InGameOverlay
        {
            public readonly List<string> Drawn = new List<string>();
            public override void DrawPlayerPanel(CurrentPlayerEnum player, float y) { Drawn.Add("panel " + player); }
            public override void DrawPlayPage() { Drawn.Add("play page"); }
            public override void RestoreIndicators() { }
        }

        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        FlowDouble m_Flow;
        ClickCounter m_Clicks;
        PlainOverlay m_Overlay;

        static object Call(string name, params object[] arguments)
        {
            try
            {
                return typeof(GUIUtility).GetMethod(name, kStatic).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static GUIStyle Named(string name)
        {
            return new GUIStyle { styleName = name };
        }

        void Pass(EventType kind, float x, float y)
        {
            object list = Call("GetInGameWindowsIDList");
            Call("BeginGUI", new Event { storedKind = kind, pointerPosition = new Vector2(x, y) }, 0, 4747, false, list);
            try
            {
                m_Overlay.OnGUI();
            }
            finally
            {
                Call("EndGUI", false, false, list);
            }
        }

        void Press(Rect button)
        {
            Pass(EventType.PointerDown, button.X + button.Width / 2f, button.Y + button.Height / 2f);
            Pass(EventType.PointerUp, button.X + button.Width / 2f, button.Y + button.Height / 2f);
        }

        [SetUp]
        public void MakeOverlay()
        {
            m_Flow = new FlowDouble();
            m_Clicks = new ClickCounter();
            m_Overlay = new PlainOverlay { Flow = m_Flow, Audio = m_Clicks };
            m_Flow.GameStateChanged += m_Overlay.OnGameStateChanged;
            GUISkin skin = (GUISkin)OrvikEngine.Object.Instantiate(GUIUtility.GetDefaultSkin());
            skin.customStyles = new[] { Named(InGameOverlay.ButtonStyle), Named(InGameOverlay.TitleStyle),
                                        Named(InGameOverlay.EventsColumnStyle), Named(InGameOverlay.PlayerColumnStyle),
                                        Named(InGameOverlay.LeavingStyle), Named(InGameOverlay.BestResultStyle) };
            m_Overlay.Skin = skin;
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.SinglePlayer;
            session.PlayType = PlayTypeEnum.SingleEvent;
            session.CurrentEvent = EventEnum.Discus;
        }

        [TearDown]
        public void ForgetEvent()
        {
            Event.currentEvent = null;
        }

        [Test]
        public void APressOverTheResultsButtonsActsOnceOnRelease()
        {
            m_Flow.Enter(GameState.EventOver);
            Pass(EventType.PointerDown, 234f, 660f);
            Assert.AreEqual(0, m_Flow.Calls.Count, "nothing on the press");
            Pass(EventType.PointerUp, 234f, 660f);
            CollectionAssert.AreEqual(new[] { "QuitEvent" }, m_Flow.Calls, "quit on the release");
            Pass(EventType.PointerUp, 234f, 660f);
            Assert.AreEqual(1, m_Flow.Count("QuitEvent"), "a second pass of the same release does nothing");
            Press(m_Overlay.ResultsRightButtonRect);
            CollectionAssert.AreEqual(new[] { "QuitEvent", "AdvanceGameState" }, m_Flow.Calls);
            Assert.AreEqual(2, m_Clicks.Count);
        }

        [Test]
        public void PaintPassesDrawEveryPage()
        {
            GameSession session = GameSession.Instance;
            session.Programme = new List<EventEnum> { EventEnum.Discus, EventEnum.Javelin, EventEnum.Hurdles,
                                                      EventEnum.Longjump, EventEnum.Shotput };
            session.PlayerOnePoints = new List<float> { 700f };
            SaveGame.UpdateBestDistance(61f, EventEnum.Discus);
            foreach (GameState state in new[] { GameState.AttemptStart, GameState.EventOver, GameState.Standings,
                                                GameState.Leaving })
            {
                m_Flow.Enter(state);
                m_Overlay.Drawn.Clear();
                Pass(EventType.Paint, 0f, 0f);
                Assert.AreEqual(state == GameState.AttemptStart ? "play page" : state == GameState.EventOver ? "panel PlayerOne" : null,
                                m_Overlay.Drawn.Count > 0 ? m_Overlay.Drawn[0] : null, state.ToString());
            }
            m_Overlay.SetPaused(true);
            Pass(EventType.Paint, 0f, 0f);
            Assert.AreEqual(61f, m_Overlay.BestResult);
        }

        // The label's box is narrow: the text must start inside it and run on to the right, not
        // overflow past the screen's left edge.
        [Test]
        public void TheBestResultTextStaysOnScreenInTheEventSkin()
        {
            GUISkin skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
            Assert.IsNotNull(skin, "the event skin");
            GUIStyle style = skin.GetStyle(InGameOverlay.BestResultStyle);
            Rect box = m_Overlay.BestResultRect;
            foreach (object[] c in new[] { new object[] { 8.05f, InGameOverlay.DistanceUnitText },
                                           new object[] { 74.12f, InGameOverlay.DistanceUnitText },
                                           new object[] { 245.31f, InGameOverlay.TimeUnitText } })
            {
                string text = string.Format(InGameOverlay.BestResultFormat, c[0], c[1]);
                GUIControlContent content = new GUIControlContent(text);
                Vector2 first = style.CursorPixelPosition(box, content, 0);
                Vector2 end = style.CursorPixelPosition(box, content, text.Length);
                Assert.That(first.x, Is.InRange(box.X, box.X + box.Width), text + ": starts in its box");
                Assert.That(end.x, Is.InRange(first.x + 1f, m_Overlay.FullScreenRect.Width), text + ": ends on screen");
            }
        }

        // The player's caption (the turn in the races and the long jump) in each overlay's style
        // reads whole on screen, inside the top bar beside the other labels there.
        [Test]
        public void TheCurrentPlayersCaptionLiesWithinTheTopBarInTheEventSkin()
        {
            GUISkin skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
            Assert.IsNotNull(skin, "the event skin");
            GameObject holder = new GameObject("Hud");
            float barHeight;
            try
            {
                barHeight = ((EventHudBase)holder.AddComponent(typeof(EventHudBase))).BarHeight;
            }
            finally
            {
                OrvikEngine.Object.DestroyImmediate(holder);
            }
            Rect box = UILayout.Entry1;
            string[][] cases = {
                new[] { SpinThrowResultsGui.LabelStyle, SpinThrowResultsGui.PlayerOneCaption },
                new[] { SpinThrowResultsGui.LabelStyle, SpinThrowResultsGui.PlayerTwoCaption },
                new[] { JavelinEvent.JavelinResultsGui.LabelStyle, JavelinEvent.JavelinResultsGui.PlayerTwoCaption },
                new[] { HighjumpEvent.HighjumpResultsGui.BannerStyle, HighjumpEvent.HighjumpResultsGui.PlayerOneTitle },
                new[] { HighjumpEvent.HighjumpResultsGui.BannerStyle, HighjumpEvent.HighjumpResultsGui.PlayerTwoTitle },
                new[] { LongjumpEvent.LongjumpResultsGui.TurnStyle, LongjumpEvent.LongjumpResultsGui.YourTurnText },
                new[] { LongjumpEvent.LongjumpResultsGui.TurnStyle, LongjumpEvent.LongjumpResultsGui.WaitTurnText },
            };
            foreach (string[] c in cases)
            {
                GUIStyle style = skin.GetStyle(c[0]);
                GUIControlContent content = new GUIControlContent(c[1]);
                Vector2 first = style.CursorPixelPosition(box, content, 0);
                Vector2 end = style.CursorPixelPosition(box, content, c[1].Length);
                string what = c[1] + " in " + c[0];
                Assert.That(first.y, Is.AtLeast(0f), what + ": top on screen");
                Assert.That(first.y + style.lineHeight, Is.AtMost(barHeight), what + ": bottom within the bar");
                Assert.That(first.x, Is.AtLeast(0f), what + ": left on screen");
                Assert.That(end.x, Is.AtMost(m_Overlay.FullScreenRect.Width), what + ": right on screen");
            }
        }

        // The race clock, from the countdown's negative seconds to a slow 1500 m, reads whole on
        // its plate at the top right.
        [Test]
        public void TheRaceClockLiesOnItsPlateInTheEventSkin()
        {
            GUISkin skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
            Assert.IsNotNull(skin, "the event skin");
            GUIStyle style = skin.GetStyle(RunningResultsGui<HundredMetresEvent.PlayerStateEnum>.ClockStyle);
            Rect plate = RunningEventHud.ClockPlateRect;
            foreach (string text in new[] { "-3.00", "9.58", "245.12" })
            {
                GUIControlContent content = new GUIControlContent(text);
                Vector2 first = style.CursorPixelPosition(UILayout.Entry4, content, 0);
                Vector2 end = style.CursorPixelPosition(UILayout.Entry4, content, text.Length);
                Assert.That(first.x, Is.AtLeast(plate.X), text + ": starts on the plate");
                Assert.That(end.x, Is.AtMost(plate.X + plate.Width), text + ": ends on the plate");
                Assert.That(first.y, Is.AtLeast(plate.Y), text + ": below the plate's top");
                Assert.That(first.y + style.lineHeight, Is.AtMost(plate.Y + plate.Height), text + ": above its bottom");
            }
        }
    }
}

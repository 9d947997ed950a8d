// The running overlays' pass recorded: the help pictures by panel and setting, the panels switched
// by game and athlete states, the race clock and countdown by discipline, and the players' panels
// with time and points only once the event is over.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace RunningPresentationTests
{
    public class RecordedResults : IEventResults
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

    public class RecordedHundredMetresGui : HundredMetresEvent.HundredMetresResultsGui
    {
        public readonly List<string> Drawn = new List<string>();
        // The two indicators' pictures as "first/second", 0 for hidden.
        public string Pictures = "";
        string m_First;
        protected internal override void Label(Rect position, string text, string styleName) { Drawn.Add(styleName + " " + text); }
        protected internal override void BeginGroup(Rect position, string styleName) { Drawn.Add("group " + position.X); }
        protected internal override void EndGroup() { Drawn.Add("end"); }
        protected internal override void Show(GUITexture element, HelpPanels.Placement placement)
        {
            // Called for the first indicator, then the second.
            if (m_First == null)
            {
                m_First = placement.Picture.ToString();
                return;
            }
            Pictures = m_First + "/" + placement.Picture;
            m_First = null;
        }
    }

    public class RecordedFifteenHundredGui : FifteenHundredEvent.FifteenHundredResultsGui
    {
        public readonly List<string> Drawn = new List<string>();
        protected internal override void Label(Rect position, string text, string styleName) { Drawn.Add(styleName + " " + text); }
    }

    [TestFixture]
    public class OverlayTests : GameCoreFixture
    {
        FlowDouble m_Flow;
        RecordedResults m_Results;

        [SetUp]
        public void MakeFlow()
        {
            m_Flow = new FlowDouble();
            m_Results = new RecordedResults();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Results, SceneLocator.FlowTag);
        }

        static string Both(HelpPanels.Placement a, HelpPanels.Placement b)
        {
            return a.Picture + "/" + b.Picture;
        }

        [Test]
        public void HelpPicturesByPanelSettingAndTurn()
        {
            Func<int, Vector2> size = p => p == 6 ? new Vector2(300, 200) : new Vector2(100, 40);
            // panel, help on, waiting for the turn, pictures
            ForEachCase(new object[][] {
                new object[] { 0, true, false, "0/0" },
                new object[] { 1, true, false, "1/0" },
                new object[] { 1, false, false, "1/0" },
                new object[] { 1, true, true, "0/0" },
                new object[] { 2, true, false, "2/4" },
                new object[] { 2, false, false, "0/0" },
                new object[] { 3, true, false, "3/5" },
                new object[] { 3, false, false, "0/0" },
                new object[] { 4, false, false, "0/0" },
                new object[] { 4, true, false, "6/7" },
            }, c => {
                HelpPanels.Placement a, b;
                HelpPanels.Choose((int)c[0], (bool)c[1], (bool)c[2], size, out a, out b);
                Assert.AreEqual((string)c[3], Both(a, b));
            });
            HelpPanels.Placement first, second;
            HelpPanels.Choose(4, true, false, size, out first, out second);
            Assert.AreEqual(new Rect(362, 284, 300, 200), first.Rect, "centred on its size");
            Assert.AreEqual(new Rect(462, 628, 100, 40), second.Rect, "its bottom at 668");
            HelpPanels.Choose(1, true, false, size, out first, out second);
            Assert.AreEqual(new Rect(668, 100, 258, 137), first.Rect);
        }

        [Test]
        public void PanelsFollowTheGameAndTheAthlete()
        {
            var controller = new HundredMetresStandIn();
            Scene.Add(controller, DisciplineSceneTags.Controller);
            var gui = new RecordedHundredMetresGui();
            gui.Start();
            m_Flow.Enter(GameState.Presentation);
            Assert.AreEqual(1, gui.helpPanel, "presentation");
            m_Flow.Enter(GameState.AttemptStart);
            Assert.AreEqual(1, gui.helpPanel, "attempt start leaves it");
            m_Flow.Enter(GameState.GetReady);
            Assert.AreEqual(0, gui.helpPanel, "set position");
            gui.OnUpdate();
            Assert.AreEqual(0, gui.helpPanel, "set sequence running");
            controller.SetSequenceDone = true;
            gui.OnUpdate();
            Assert.AreEqual(1, gui.helpPanel, "set sequence done");
            m_Flow.Enter(GameState.InAction);
            controller.Raise(1);
            Assert.AreEqual("2/4", gui.Pictures, "countdown");
            controller.Raise(3);
            Assert.AreEqual("3/5", gui.Pictures, "start");
            controller.Raise(5);
            Assert.AreEqual(0, gui.helpPanel);
            m_Flow.Enter(GameState.AttemptOver);
            Assert.AreEqual(1, gui.helpPanel);
            m_Flow.Enter(GameState.EventOver);
            Assert.AreEqual(0, gui.helpPanel);
        }

        [Test]
        public void TheClockIsHiddenBeforeTheStartAndKeptAfterTheRun()
        {
            // discipline, game state, athlete state, clock drawn
            ForEachCase(new object[][] {
                new object[] { "100 m", GameState.InAction, 0, false },
                new object[] { "100 m", GameState.InAction, 1, false },
                new object[] { "100 m", GameState.InAction, 2, true },
                new object[] { "100 m", GameState.GetReady, 4, false },
                new object[] { "100 m", GameState.AttemptOver, 7, true },
                new object[] { "1500 m", GameState.InAction, 2, false },
                new object[] { "1500 m", GameState.InAction, 1, true },
            }, c => {
                List<string> drawn;
                if ((string)c[0] == "100 m")
                {
                    var controller = new HundredMetresStandIn();
                    Scene.Add(controller, DisciplineSceneTags.Controller);
                    var gui = new RecordedHundredMetresGui();
                    gui.Start();
                    controller.Raise((int)c[2]);
                    m_Flow.Enter((GameState)c[1]);
                    gui.DrawPlayPage();
                    drawn = gui.Drawn;
                }
                else
                {
                    var controller = new FifteenHundredStandIn();
                    Scene.Add(controller, DisciplineSceneTags.Controller);
                    var gui = new RecordedFifteenHundredGui();
                    gui.Start();
                    controller.Raise((int)c[2]);
                    m_Flow.Enter((GameState)c[1]);
                    gui.DrawPlayPage();
                    drawn = gui.Drawn;
                }
                Assert.AreEqual((bool)c[3], drawn.Contains(RunningResultsGui<int>.ClockStyle + " 12.34 s"),
                                string.Join(", ", drawn.ToArray()));
            });
        }

        [Test]
        public void TimeAndPointsOnlyOnceTheEventIsOver()
        {
            Scene.Add(new HundredMetresStandIn(), DisciplineSceneTags.Controller);
            m_Results.RunTimes = new Dictionary<CurrentPlayerEnum, float> { { CurrentPlayerEnum.PlayerTwo, 11.5f } };
            m_Results.EventPointsTwo = 850;
            var gui = new RecordedHundredMetresGui();
            gui.Start();
            m_Flow.Enter(GameState.AttemptOver);
            gui.DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 534.63f);
            Assert.AreEqual("group 534.63, RunningTitle Player 2, end", string.Join(", ", gui.Drawn.ToArray()));
            gui.Drawn.Clear();
            m_Flow.Enter(GameState.EventOver);
            gui.DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 534.63f);
            Assert.AreEqual("group 534.63, RunningTitle Player 2, RunningResult 11.50 s, RunningResult Points: 850, end",
                            string.Join(", ", gui.Drawn.ToArray()));
        }
    }
}

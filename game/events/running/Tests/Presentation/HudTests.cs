// The running HUDs over a real UI root: the meter's value from the rating, the widgets by game
// and athlete state (brought back after a pause as their flags say, shown by the athlete even
// while hidden), the start picture's flash per discipline, and nothing before the build.
using System;
using System.Collections;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ToolkitTests;

namespace RunningPresentationTests
{
    // Slides run as named routines in the engine; here they are only recorded.
    public class QuietHundredMetresHud : HundredMetresEvent.HundredMetresHud
    {
        protected internal override void StartSlide(string routine) { }
        protected internal override void StopSlide(string routine) { }
    }

    public class QuietHurdlesHud : HurdlesEvent.HurdlesHud
    {
        protected internal override void StartSlide(string routine) { }
        protected internal override void StopSlide(string routine) { }
    }

    public class QuietFourHundredHud : FourHundredEvent.FourHundredHud
    {
        protected internal override void StartSlide(string routine) { }
        protected internal override void StopSlide(string routine) { }
    }

    [TestFixture]
    public class HudTests : GameCoreFixture
    {
        UIRoot m_Root;
        FlowDouble m_Flow;

        [SetUp]
        public void MakeRoot()
        {
            m_Root = UIRootScene.MakeRoot(32);
            m_Flow = new FlowDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
        }

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        THud Make<THud, TState>(StandInController<TState> controller, bool build = true)
            where THud : RunningHud<TState>, new() where TState : struct
        {
            Scene.Add(controller, DisciplineSceneTags.Controller);
            THud hud = new THud();
            m_Flow.Paused.Add(hud);
            hud.Start();
            if (build)
                hud.BuildWidgets();
            return hud;
        }

        static string Shown<TState>(RunningHud<TState> hud) where TState : struct
        {
            List<string> shown = new List<string>();
            if (!hud.hintPicture.hidden) shown.Add("hint");
            if (!hud.startPicture.hidden) shown.Add("start");
            if (!hud.label.hidden) shown.Add("label");
            if (!hud.meter.hidden && !hud.meterBar.hidden) shown.Add("meter");
            return string.Join(" ", shown.ToArray());
        }

        [Test]
        public void TheMeterRunsFromEmptyAtTheFloorToFullAtTheTopAndStartsTheRunAt001()
        {
            var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(new HundredMetresStandIn());
            Assert.AreEqual(0.0f, hud.MeterValue(0.3f), 1e-6f);
            Assert.AreEqual(1.0f, hud.MeterValue(1.0f), 1e-6f);
            m_Flow.Enter(GameState.InAction);
            Assert.AreEqual(0.01f, hud.meter.value, 1e-6f);
            Assert.AreEqual("meter", Shown(hud));
            Assert.AreEqual(648.0f, RunningHud<HundredMetresEvent.PlayerStateEnum>.MeterY, "on every surface");
        }

        [Test]
        public void ShowingTheHudAgainInReadyBringsBackHintStartAndLabel()
        {
            var controller = new HundredMetresStandIn();
            var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller);
            m_Flow.Enter(GameState.InAction);
            controller.Raise(1);
            controller.Raise(2);
            m_Flow.SetPaused(true);
            Assert.AreEqual("", Shown(hud), "paused");
            m_Flow.SetPaused(false);
            Assert.AreEqual("hint start label meter", Shown(hud));
        }

        [Test]
        public void TheAthleteShowsItsWidgetsEvenWhileTheHudIsHidden()
        {
            var controller = new HundredMetresStandIn();
            var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller);
            m_Flow.SetPaused(true);
            controller.Raise(1);
            Assert.AreEqual("hint", Shown(hud));
        }

        [Test]
        public void TheStartPictureFlashesTwoSecondsAndOneInTheHurdles()
        {
            ForEachCase(new object[][] { new object[] { "100 m", 2.0 }, new object[] { "hurdles", 1.0 } }, c => {
                Func<string> shown;
                Action<int> raise;
                if ((string)c[0] == "100 m")
                {
                    var controller = new HundredMetresStandIn();
                    var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller);
                    shown = () => Shown(hud);
                    raise = controller.Raise;
                }
                else
                {
                    var controller = new HurdlesStandIn();
                    var hud = Make<QuietHurdlesHud, HurdlesEvent.PlayerStateEnum>(controller);
                    shown = () => Shown(hud);
                    raise = controller.Raise;
                }
                raise(1);
                raise(3);
                Assert.AreEqual("start label", shown(), "the start");
                Clock.Frame((double)c[1] - 0.05);
                Assert.AreEqual("start label", shown(), "before the flash ends");
                Clock.Frame(0.1);
                Assert.AreEqual("label", shown(), "after the flash");
            });
        }

        [Test]
        public void TheLapsKeepTheirLabelWhenTheRunIsOver()
        {
            ForEachCase(new object[][] { new object[] { "100 m", "start" }, new object[] { "400 m", "start label" } }, c => {
                Func<string> shown;
                Action<int> raise;
                if ((string)c[0] == "100 m")
                {
                    var controller = new HundredMetresStandIn();
                    var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller);
                    shown = () => Shown(hud);
                    raise = controller.Raise;
                }
                else
                {
                    var controller = new FourHundredStandIn();
                    var hud = Make<QuietFourHundredHud, FourHundredEvent.PlayerStateEnum>(controller);
                    shown = () => Shown(hud);
                    raise = controller.Raise;
                }
                m_Flow.Enter(GameState.InAction);
                raise(2);
                m_Flow.Enter(GameState.AttemptOver);
                Assert.AreEqual((string)c[1], shown());
            });
        }

        [Test]
        public void TheRaceAndLaterStatesChangeNothing()
        {
            var controller = new HundredMetresStandIn();
            var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller);
            m_Flow.Enter(GameState.InAction);
            controller.Raise(2);
            string before = Shown(hud);
            foreach (int state in new[] { 4, 5, 6, 7, 8 })
                controller.Raise(state);
            Assert.AreEqual(before, Shown(hud));
        }

        [Test]
        public void NothingActsBeforeTheBuild()
        {
            var controller = new HundredMetresStandIn();
            var hud = Make<QuietHundredMetresHud, HundredMetresEvent.PlayerStateEnum>(controller, false);
            controller.Raise(1);
            m_Flow.Enter(GameState.InAction);
            m_Flow.Enter(GameState.AttemptOver);
            hud.OnUpdate();
            Assert.IsFalse(hud.hintPictureShown || hud.meterShown, "no flag set");
        }
    }
}

// The throws' current result in the top bar: the player's caption always, the unit only beside a
// result, so that an attempt not yet measured shows no lone unit. And the panel each throw shares:
// its attempts and, once the event is over, its points.
using System.Collections.Generic;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class LabelRecorder
    {
        public readonly List<string> Labels = new List<string>();

        // An empty label draws nothing.
        public void Add(Rect position, string text)
        {
            if (!string.IsNullOrEmpty(text))
                Labels.Add(text + "@" + position.X + "," + position.Y);
        }

        public string Take()
        {
            string taken = string.Join(" ", Labels.ToArray());
            Labels.Clear();
            return taken;
        }
    }

    public class RecordingDiscusResultsGui : DiscusResultsGui
    {
        public readonly LabelRecorder Recorder = new LabelRecorder();
        protected internal override void Label(Rect position, string text, string styleName) { Recorder.Add(position, text); }
        protected internal override void BeginGroup(Rect position) { }
        protected internal override void EndGroup() { }
    }

    public class RecordingShotputResultsGui : ShotputResultsGui
    {
        public readonly LabelRecorder Recorder = new LabelRecorder();
        protected internal override void Label(Rect position, string text, string styleName) { Recorder.Add(position, text); }
        protected internal override void BeginGroup(Rect position) { }
        protected internal override void EndGroup() { }
    }

    public class RecordingJavelinResultsGui : JavelinResultsGui
    {
        public readonly LabelRecorder Recorder = new LabelRecorder();
        protected internal override void Label(Rect position, string text, string styleName) { Recorder.Add(position, text); }
        protected internal override void BeginGroup(Rect position) { }
        protected internal override void EndGroup() { }
    }

    [TestFixture]
    public class ResultBarTests : GameCoreFixture
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        [TearDown]
        public void DropObjects()
        {
            foreach (GameObject made in m_Made)
                OrvikEngine.Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        // On an object of its own, so that the overlay finds it alive, with its bar shown.
        EventHudBase ShownHud()
        {
            GameObject holder = new GameObject("Hud");
            m_Made.Add(holder);
            EventHudBase hud = (EventHudBase)holder.AddComponent(typeof(EventHudBase));
            hud.BarShown = true;
            return hud;
        }

        static string At(string text, Rect position)
        {
            return text + "@" + position.X + "," + position.Y;
        }

        // The labels of the discipline's play page over a controller that shows the result.
        string DrawnPlayPage(string discipline, string result)
        {
            switch (discipline)
            {
            case "Discus":
            {
                Scene.Add(new DiscusControllerDouble { ResultText = result }, DisciplineSceneTags.Controller);
                RecordingDiscusResultsGui overlay = new RecordingDiscusResultsGui();
                overlay.Start();
                overlay.DrawPlayPage();
                return overlay.Recorder.Take();
            }
            case "Shotput":
            {
                Scene.Add(new ShotputControllerDouble { ResultText = result }, DisciplineSceneTags.Controller);
                RecordingShotputResultsGui overlay = new RecordingShotputResultsGui();
                overlay.Start();
                overlay.DrawPlayPage();
                return overlay.Recorder.Take();
            }
            default:
            {
                Scene.Add(new JavelinControllerDouble { ResultText = result }, DisciplineSceneTags.Controller);
                RecordingJavelinResultsGui overlay = new RecordingJavelinResultsGui();
                overlay.Start();
                overlay.DrawPlayPage();
                return overlay.Recorder.Take();
            }
            }
        }

        [Test]
        public void TheUnitShowsOnlyBesideAResult()
        {
            // discipline, current player, result text, the labels of the bar
            string one = At("Player 1", UILayout.Entry1);
            string two = At("Player 2", UILayout.Entry1);
            string unit = At("m", UILayout.Entry2);
            object[][] cases = {
                new object[] { "Discus", CurrentPlayerEnum.PlayerOne, "", one },
                new object[] { "Discus", CurrentPlayerEnum.PlayerTwo, "48.20 m", two + " " + At("48.20 m", UILayout.Entry4) + " " + unit },
                new object[] { "Shotput", CurrentPlayerEnum.PlayerOne, "", one },
                new object[] { "Shotput", CurrentPlayerEnum.PlayerTwo, "", two },
                new object[] { "Shotput", CurrentPlayerEnum.PlayerOne, "17.95 m", one + " " + At("17.95 m", UILayout.Entry4) + " " + unit },
                new object[] { "Javelin", CurrentPlayerEnum.PlayerTwo, "", two },
                new object[] { "Javelin", CurrentPlayerEnum.PlayerOne, "71.03 m", one + " " + At("71.03 m", UILayout.Entry4) + " " + unit },
            };
            ForEachCase(cases, c =>
            {
                GameSession.Instance.GameMode = GameModeEnum.SharedDevice;
                GameSession.Instance.CurrentPlayer = (CurrentPlayerEnum)c[1];
                Scene.Add(ShownHud(), DisciplineSceneTags.Hud);
                Assert.AreEqual((string)c[3], DrawnPlayPage((string)c[0], (string)c[2]));
            });
        }

        // The three throws' overlays before their start, each with its label recorder.
        static ThrowResultsGui Recording(string discipline, out LabelRecorder recorder)
        {
            switch (discipline)
            {
            case "Discus":
            {
                RecordingDiscusResultsGui overlay = new RecordingDiscusResultsGui();
                recorder = overlay.Recorder;
                return overlay;
            }
            case "Shotput":
            {
                RecordingShotputResultsGui overlay = new RecordingShotputResultsGui();
                recorder = overlay.Recorder;
                return overlay;
            }
            default:
            {
                RecordingJavelinResultsGui overlay = new RecordingJavelinResultsGui();
                recorder = overlay.Recorder;
                return overlay;
            }
            }
        }

        [Test]
        public void EachThrowsPanelListsItsAttemptsAndThePointsOnceTheEventIsOver()
        {
            string one = At("Player 1", UILayout.Entry8);
            string two = At("Player 2", UILayout.Entry8);
            string first = At("1. 18.25 m", UILayout.AttemptValueRect(1));
            string second = At("2. -", UILayout.AttemptValueRect(2));
            ForEachCase(new object[][] { new object[] { "Discus" }, new object[] { "Shotput" }, new object[] { "Javelin" } }, c =>
            {
                ThrowFlowDouble flow = new ThrowFlowDouble();
                StandInRecords records = new StandInRecords(flow);
                Scene.Add(flow, SceneLocator.FlowTag);
                Scene.Add(records, SceneLocator.FlowTag);
                flow.Raise(GameState.Welcome);
                records.SubmitAttempt(1, new ValueSuccessAttempt(18.25f, true), CurrentPlayerEnum.PlayerOne);
                records.SubmitAttempt(2, new ValueSuccessAttempt(0.0f, false), CurrentPlayerEnum.PlayerOne);
                LabelRecorder recorder;
                ThrowResultsGui overlay = Recording((string)c[0], out recorder);
                overlay.Start();
                flow.Raise(GameState.AttemptOver);
                overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 0.0f);
                Assert.AreEqual(one + " " + first + " " + second, recorder.Take());
                overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 0.0f);
                Assert.AreEqual(two, recorder.Take(), "no attempts yet");
                flow.Raise(GameState.EventOver);
                Assert.AreNotEqual(0, records.EventPointsOne);
                overlay.DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 0.0f);
                string points = At("Points: " + records.EventPointsOne, UILayout.Entry9);
                Assert.AreEqual(one + " " + points + " " + first + " " + second, recorder.Take(), "the points once over");
                overlay.OnDestroy();
            });
        }
    }
}

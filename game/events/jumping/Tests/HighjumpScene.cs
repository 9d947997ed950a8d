// A high jump scene of the game core's stand-ins: the real flow, scoring, input and controller
// over a bar and curves of doubles, at 30 frames a second, walked to the attempt.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    // The controller with its position in a field, so that no engine transform is needed.
    public class TestController : HighjumpController
    {
        public Vector3 Where;
        protected override Vector3 Position { get { return Where; } set { Where = value; } }
        public override Transform AthleteTransform { get { return null; } }
        protected override void CaptureStartPose() { startPosition = Where; }
        protected override void ResetPose() { Where = startPosition; }
        protected override void RemoveAthletes() { }
        protected override void SpawnAthlete() { }
    }

    public class HighjumpScene : JumpingFixture
    {
        protected HighjumpFlow HjFlow;
        protected HighjumpScoring Scoring;
        protected HighjumpInputManager Input;
        protected TestController Controller;
        protected TestBar Bar;
        protected HighjumpStateMachine Machine;
        protected TestPeer Peer;
        protected PeerSessionDouble PeerLink;
        protected TrajectoryDouble Curves;
        protected PlainRoles Hud;
        // The athlete's states in order, each with the frames it lasted.
        protected List<string> States;
        int m_FramesInState;

        [SetUp]
        public void MakeHighjumpScene()
        {
            BuildScene(GameModeEnum.SinglePlayer);
        }

        // The scene's components in the current scene double, started in the given mode; in
        // two-device play with a peer link whose sends are recorded.
        protected void BuildScene(GameModeEnum mode)
        {
            GameSession session = GameSession.Instance;
            session.CurrentEvent = EventEnum.Highjump;
            session.GameMode = mode;
            session.PlayType = PlayTypeEnum.SingleEvent;
            HjFlow = new HighjumpFlow();
            Scoring = new HighjumpScoring();
            Input = new HighjumpInputManager();
            Controller = new TestController();
            Controller.frameTime = () => (float)FrameSeconds;
            Bar = new TestBar();
            Machine = new HighjumpStateMachine();
            Machine.levelTime = () => (float)Clock.Time;
            Peer = new TestPeer();
            PeerLink = new PeerSessionDouble();
            PeerSession.Current = PeerLink;
            Curves = new TrajectoryDouble();
            Hud = new PlainRoles();
            Scene.Add(HjFlow, SceneLocator.FlowTag);
            Scene.Add(Scoring, SceneLocator.FlowTag);
            Scene.Add(Input, SceneLocator.FlowTag);
            Scene.Add(Controller, DisciplineSceneTags.Controller);
            Scene.Add(Bar, HighjumpLocator.BarTag);
            Scene.Add(Curves, DisciplineSceneTags.Trajectory);
            Scene.Add(Hud, DisciplineSceneTags.Hud);
            Scene.Add(Machine, SceneLocator.FlowTag);
            Scene.Add(Peer);
            Machine.Start();
            Bar.Start();
            Controller.Start();
            Input.Start();
            Scoring.Start();
            HjFlow.Start();
            if (mode == GameModeEnum.TwoDevices)
                Machine.SetPeerSessionActive(true);
            States = new List<string>();
            Controller.PlayerStateChanged += s => {
                if (States.Count > 0)
                    States[States.Count - 1] += " " + m_FramesInState;
                States.Add(s.ToString());
                m_FramesInState = 0;
            };
            Clock.AddUpdate(() => {
                ++m_FramesInState;
                Controller.Update();
            });
        }

        protected void Frames(int count)
        {
            Clock.Frames(count, FrameSeconds);
        }

        // Runs frames until the flow reaches the state; false after the limit.
        protected bool RunUntil(GameState state, int limit = 2000)
        {
            for (int i = 0; i < limit && HjFlow.CurrentState != state; ++i)
                Clock.Frame(FrameSeconds);
            return HjFlow.CurrentState == state;
        }

        // A tap once the flow has settled.
        protected void Tap()
        {
            Frames(20);
            HjFlow.RequestAdvance();
        }

        // From the HUD's start to the run-up at the given progress, the bar raised by the steps.
        protected void ToRunUp(int barSteps, float progress)
        {
            Hud.RaiseHudReady();
            Assert.IsTrue(RunUntil(GameState.Presentation));
            Tap();
            Assert.AreEqual(GameState.AttemptStart, HjFlow.CurrentState);
            Frames(30);
            Assert.AreEqual(GameState.AttemptStart, HjFlow.CurrentState, "the bar is being set");
            Bar.MoveBar(true, barSteps);
            HjFlow.AdvanceGameState();
            Tap();
            Assert.AreEqual(GameState.InAction, HjFlow.CurrentState);
            Assert.AreEqual(PlayerStateEnum.WaitingForStart, Controller.State);
            Controller.OnStartSwipe();
            Assert.AreEqual(PlayerStateEnum.GetSet, Controller.State);
            Controller.SetState(PlayerStateEnum.RunUp);
            Controller.Progress = progress;
        }

        // The states from the start swipe on, each with its seconds at 30 frames a second; a phase
        // lasts its seconds and up to two frames more (the switching frame, float steps).
        protected void AssertPhases(params object[] nameAndSeconds)
        {
            string[] expected = new string[nameAndSeconds.Length / 2];
            for (int i = 0; i < expected.Length; ++i)
                expected[i] = (string)nameAndSeconds[2 * i];
            string[] names = new string[States.Count - 1];
            for (int i = 1; i < States.Count; ++i)
                names[i - 1] = States[i].Split(' ')[0];
            CollectionAssert.AreEqual(expected, names, string.Join("|", States.ToArray()));
            for (int i = 0; i < expected.Length; ++i)
            {
                double seconds = (double)nameAndSeconds[2 * i + 1];
                if (seconds < 0.0)
                    continue;
                int frames = int.Parse(States[i + 1].Split(' ')[1]);
                int least = (int)System.Math.Round(seconds * 30.0);
                Assert.That(frames, Is.InRange(least, least + 2), States[i + 1]);
            }
        }

        protected ValueSuccessAttempt Attempt(int number)
        {
            return Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne][number];
        }

        protected int ValidRecordLines()
        {
            return Log.FindAll(line => line.StartsWith("Records: valid attempt")).Count;
        }
    }
}

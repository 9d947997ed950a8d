// A long jump scene of the game core's stand-ins: the real flow, scoring, input, controller, path
// set, state machine and athlete animation over paths of stand-in points, at 30 frames a second.
// The run-up path runs 20 m along +z to the board at the origin, PathOffset away from the
// athlete's line; the flight path has two nodes with handles.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    // The controller with its position in a field and the measure point on the athlete's root.
    public class TestLongjumpController : LongjumpController
    {
        public Vector3 Where;
        public LongjumpAthleteAnimation Animation;
        protected override Vector3 Position { get { return Where; } set { Where = value; } }
        public override Transform AthleteTransform { get { return null; } }
        public override Transform MeasurePointTransform { get { return null; } }
        protected override void CaptureStart() { startPosition = Where; }
        protected override float MeasureDistance() { return Vector3.Distance(Vector3.Zero, Where); }
        protected override void RemoveAthlete(CurrentPlayerEnum player) { }
        protected override void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            athleteAnimation = Animation;
        }
    }

    // Records the closing clips it plays; each lasts ClipSeconds.
    public class TestLongjumpAnimation : LongjumpAthleteAnimation
    {
        public readonly List<int> Played = new List<int>();
        public float ClipSeconds = 0.5f;
        protected override void LookUpClips() { }
        protected override float PlayOnce(int clip)
        {
            Played.Add(clip);
            return ClipSeconds;
        }
    }

    // A path of stand-in points, shaped and moved as the engine's path object would be.
    public class StandInLongjumpPath : ILongjumpPath
    {
        public readonly List<IPathPoint> Nodes = new List<IPathPoint>();
        readonly BezierSpline m_Spline;

        // Nodes with their handles on the line to the next node, a third of the way.
        public StandInLongjumpPath(params Vector3[] points)
        {
            for (int i = 0; i < points.Length; ++i)
            {
                Vector3 before = i > 0 ? points[i - 1] : points[i];
                Vector3 after = i + 1 < points.Length ? points[i + 1] : points[i];
                Nodes.Add(new StandInPathPoint(points[i] + (before - points[i]) / 3.0f, points[i],
                                               points[i] + (after - points[i]) / 3.0f));
            }
            m_Spline = new BezierSpline(Nodes.ToArray());
        }

        public Vector3 PointAt(float t) { return m_Spline.Evaluate(t, false); }
        public Vector3 PointAhead(float distance, float t) { return PointAt(t); }
        public bool ShowPath { get { return false; } }
        public bool ShowPoints { get { return false; } }
        public void RaiseMiddleNodes(float height) { }
        public void RestoreNodePositions() { }
        public void ResetRotation() { }
        public void CaptureNodePositions() { }
        public void SetFirstNodePosition(Vector3 point) { Nodes[0].Position = point; }

        public void AlignFirstNodeTo(Vector3 point)
        {
            Vector3 move = point - Nodes[0].Position;
            foreach (IPathPoint node in Nodes)
            {
                node.Position += move;
                node.InHandle.Position += move;
                node.OutHandle.Position += move;
            }
        }

        public void BuildFlight(Vector3 launch) { LongjumpCameraPath.BuildFlight(Nodes, launch); }
    }

    public class LongjumpScene : JumpingFixture
    {
        protected LongjumpFlow LjFlow;
        protected LongjumpScoring Scoring;
        protected LongjumpInputManager Input;
        protected TestLongjumpController Controller;
        protected TestLongjumpAnimation Animation;
        protected LongjumpPathSet Paths;
        protected StandInLongjumpPath RunUp, FlightPath;
        protected LongjumpStateMachine Machine;
        protected TestPeer Peer;
        protected PeerSessionDouble PeerLink;
        protected PlainRoles Hud;
        protected LongjumpPerformanceModel Model;
        // The athlete's states in order, each with the frames it lasted.
        protected List<string> States;
        int m_FramesInState;

        public static readonly Vector3 RunUpStart = new Vector3(1.2f, 0.95f, -20.0f);
        public static readonly Vector3 Board = new Vector3(1.2f, 0.95f, 0.0f);

        [SetUp]
        public void MakeLongjumpScene()
        {
            BuildScene(GameModeEnum.SinglePlayer);
        }

        protected void BuildScene(GameModeEnum mode)
        {
            GameSession session = GameSession.Instance;
            session.GameMode = mode;
            session.PlayType = PlayTypeEnum.SingleEvent;
            LjFlow = new LongjumpFlow();
            Scoring = new LongjumpScoring();
            Input = new LongjumpInputManager();
            Controller = new TestLongjumpController();
            Controller.frameTime = () => (float)FrameSeconds;
            Controller.Where = new Vector3(0.0f, 0.0f, -25.0f);
            Animation = new TestLongjumpAnimation();
            Controller.Animation = Animation;
            Paths = new LongjumpPathSet();
            RunUp = new StandInLongjumpPath(RunUpStart, Board);
            FlightPath = new StandInLongjumpPath(new Vector3(0.0f, 0.0f, 0.0f), new Vector3(0.0f, 0.0f, 5.0f));
            Machine = new LongjumpStateMachine();
            Machine.levelTime = () => (float)Clock.Time;
            Peer = new TestPeer();
            PeerLink = new PeerSessionDouble();
            PeerSession.Current = PeerLink;
            Hud = new PlainRoles();
            Model = LongjumpPerformanceModel.Instance;
            Scene.Add(LjFlow, SceneLocator.FlowTag);
            Scene.Add(Scoring, SceneLocator.FlowTag);
            Scene.Add(Input, SceneLocator.FlowTag);
            Scene.Add(Controller, DisciplineSceneTags.Controller);
            Scene.Add(Paths, DisciplineSceneTags.Trajectory);
            Scene.Add(Hud, DisciplineSceneTags.Hud);
            Scene.Add(Machine, SceneLocator.FlowTag);
            Scene.Add(Animation);
            Scene.Add(Peer);
            Machine.Start();
            Controller.Start();
            Paths.runUpPath = RunUp;
            Paths.flightPath = FlightPath;
            Input.Start();
            Scoring.Start();
            LjFlow.Start();
            Animation.Start();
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
            for (int i = 0; i < limit && LjFlow.CurrentState != state; ++i)
                Clock.Frame(FrameSeconds);
            return LjFlow.CurrentState == state;
        }

        protected void Tap()
        {
            Frames(20);
            LjFlow.RequestAdvance();
        }

        // From the HUD's start to the athlete waiting for the start swipe.
        protected void ToReady()
        {
            Hud.RaiseHudReady();
            Assert.IsTrue(RunUntil(GameState.Presentation));
            Tap();
            Assert.IsTrue(RunUntil(GameState.GetReady));
            Tap();
            Assert.AreEqual(GameState.InAction, LjFlow.CurrentState);
            Assert.AreEqual(PlayerStateEnum.Ready, Controller.State);
        }

        // On to the run-up at the given progress.
        protected void ToRunUp(float progress)
        {
            ToReady();
            Controller.StartRun();
            Assert.AreEqual(PlayerStateEnum.SetOff, Controller.State);
            Controller.SetState(PlayerStateEnum.RunUp);
            Controller.Progress = progress;
        }

        protected ValueSuccessAttempt Attempt(int number)
        {
            return Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne][number];
        }

        protected int Attempts()
        {
            return Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne].Count;
        }

        protected List<string> StateNames()
        {
            List<string> names = new List<string>();
            foreach (string state in States)
                names.Add(state.Split(' ')[0]);
            return names;
        }

        protected static void AssertNear(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), tolerance, what + ": expected " + expected + ", got " + actual);
        }
    }
}

// The pole vault's path set and touch input: which paths move, bend and come back, and which
// touches become a start, a run stroke or a plant.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;
using T = GameCoreTests.ScriptedTouches;

namespace JumpingEventTests
{
    // A path of stand-in points that stores and restores its node positions.
    public class StandInPolevaultPath : IPolevaultPath
    {
        public readonly List<IPathPoint> Nodes = new List<IPathPoint>();
        readonly List<Vector3> m_Stored = new List<Vector3>();
        readonly BezierSpline m_Spline;

        public StandInPolevaultPath(params Vector3[] points)
        {
            foreach (Vector3 point in points)
                Nodes.Add(new StandInPathPoint(point, point, point));
            m_Spline = new BezierSpline(Nodes.ToArray());
        }

        public Vector3 PointAt(float t) { return m_Spline.Evaluate(t, false); }
        public Vector3 PointAhead(float distance, float t) { return PointAt(t); }
        public bool ShowPath { get { return false; } }
        public bool ShowPoints { get { return false; } }
        public void RaiseMiddleNodes(float height) { }
        public void ResetRotation() { }
        public void CaptureNodePositions() { foreach (IPathPoint node in Nodes) m_Stored.Add(node.Position); }
        public void RestoreNodePositions() { for (int i = 0; i < m_Stored.Count; ++i) Nodes[i].Position = m_Stored[i]; }
        public void SetFirstNodePosition(Vector3 point) { Nodes[0].Position = point; }
        public void AlignFirstNodeTo(Vector3 point)
        {
            Vector3 move = point - Nodes[0].Position;
            foreach (IPathPoint node in Nodes)
                node.Position += move;
        }
        public void RaiseApex(float height) { PolevaultCameraPath.RaiseApex(Nodes, height); }
        public void BuildFlight(Vector3 launch) { PolevaultCameraPath.BuildFlight(Nodes, launch); }

        public string Shape()
        {
            List<string> parts = new List<string>();
            foreach (IPathPoint node in Nodes)
                parts.Add(string.Format("({0} {1} {2})", node.Position.x, node.Position.y, node.Position.z));
            return string.Join(" ", parts.ToArray());
        }
    }

    [TestFixture]
    public class PolevaultPathSetTests : JumpingFixture
    {
        PolevaultPathSet m_Set;
        StandInPolevaultPath m_RunUp;
        StandInPolevaultPath m_Swing;

        [SetUp]
        public void MakeSet()
        {
            m_RunUp = new StandInPolevaultPath(Vector3.Zero, new Vector3(0.0f, 0.0f, 10.0f));
            m_Swing = new StandInPolevaultPath(Vector3.Zero, new Vector3(0.0f, 4.0f, 2.0f), new Vector3(0.0f, 5.0f, 4.0f));
            m_Set = new PolevaultPathSet { runUpPath = m_RunUp, swingPath = m_Swing };
            m_Set.StorePaths();
        }

        [Test]
        public void AWholePathStartKeepsTheShapeANodeStartChangesItAndAResetRestoresIt()
        {
            string stored = m_Swing.Shape();
            m_Set.SetPathStart(new Vector3(1.0f, 0.0f, 1.0f), PlayerStateEnum.Swing, true);
            Assert.AreEqual("(1 0 1) (1 4 3) (1 5 5)", m_Swing.Shape());
            m_Set.ShapePath(0.5f, PlayerStateEnum.Swing);
            m_Set.SetPathStart(new Vector3(2.0f, 0.0f, 0.0f), PlayerStateEnum.Swing, false);
            Assert.AreEqual("(2 0 0) (1 4.5 3) (1 5 5)", m_Swing.Shape());
            m_Set.ResetPaths();
            Assert.AreEqual(stored, m_Swing.Shape());
        }

        [Test]
        public void OnlyTheSwingAndFlightBendAndAStateWithoutAPathIsRefused()
        {
            string runUp = m_RunUp.Shape();
            m_Set.ShapePath(2.0f, PlayerStateEnum.RunUp);
            Assert.AreEqual(runUp, m_RunUp.Shape());
            Assert.Throws<ArgumentException>(() => m_Set.GetPathPosition(0.5f, PlayerStateEnum.Cleared));
            Assert.AreEqual(new Vector3(0.0f, 0.0f, 5.0f), m_Set.GetPathPosition(0.5f, PlayerStateEnum.RunUp));
        }

        [Test]
        public void TheFlightShapeLeavesAlongTheVectorAndLandsTwiceItsForwardPartAhead()
        {
            StandInPolevaultPath path = new StandInPolevaultPath(new Vector3(1.0f, 1.0f, 1.0f), new Vector3(0.0f, 9.0f, 9.0f));
            path.BuildFlight(new Vector3(0.0f, 2.0f, 3.0f));
            Assert.AreEqual("(1 1 1) (1 1 7)", path.Shape());
            Assert.AreEqual(new Vector3(1.0f, 3.0f, 4.0f), path.Nodes[0].OutHandle.Position);
            Assert.AreEqual(new Vector3(1.0f, 3.0f, 4.0f), path.Nodes[1].InHandle.Position);
        }
    }

    [TestFixture]
    public class PolevaultInputTests : JumpingFixture
    {
        class GestureRecorder : IPolevaultController
        {
            public PlayerStateEnum Current = PlayerStateEnum.RunUp;
            public readonly List<string> Events = new List<string>();
            public event Action<PlayerStateEnum> PlayerStateChanged { add { } remove { } }
            public PlayerStateEnum State { get { return Current; } }
            public void SetState(PlayerStateEnum newState) { Current = newState; }
            public Transform AthleteTransform { get { return null; } }
            public Transform MeasurePointTransform { get { return null; } }
            public float Progress { get { return 0.0f; } }
            public string ResultText() { return ""; }
            public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(0.0f, false); }
            public float RunSpeed() { return 0.0f; }
            public void StartRun() { Events.Add("start"); }
            public void PlantSwipe() { Events.Add("plant"); }
            public void AddStroke(float length, float duration) { Events.Add("stroke " + length + " " + duration); }
            public void SetAthletePose(Vector3 position, float takeOffValue) { }
        }

        GestureRecorder m_Controller;
        PolevaultInputManager m_Input;

        [SetUp]
        public void MakeInput()
        {
            AddFlowDouble();
            Flow.State = GameState.InAction;
            m_Controller = new GestureRecorder();
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = new PolevaultInputManager();
            m_Input.Start();
        }

        void Frame(float time, params TouchSample[] touches)
        {
            Touches.Time = time;
            Touches.Frame(touches);
            m_Input.Update();
        }

        [Test]
        public void StrokesAndPlantsByTheirMovementInTheRunUpsSections()
        {
            // state, moves (pixels, up positive), gestures
            ForEachCase(new[] {
                new object[] { PlayerStateEnum.RunUp, new[] { -30.0f, -30.0f }, "" },
                new object[] { PlayerStateEnum.PoleShift, new[] { -30.0f, -31.0f }, "stroke 61 0.5" },
                new object[] { PlayerStateEnum.PlantWindow, new[] { 37.0f, 44.0f }, "plant" },
                new object[] { PlayerStateEnum.PlantWindow, new[] { 37.0f, 43.0f }, "" },
                new object[] { PlayerStateEnum.PlantWindow, new[] { 36.0f, 36.0f, 36.0f }, "" },
                new object[] { PlayerStateEnum.Swing, new[] { -100.0f, 100.0f, 100.0f }, "" },
            }, c => {
                m_Controller.Current = (PlayerStateEnum)c[0];
                Frame(1.0f, T.Began(0));
                foreach (float move in (float[])c[1])
                    Frame(1.1f, T.Moved(0, move));
                Frame(1.5f, T.Phase(0, TouchPhase.Ended));
                Assert.AreEqual((string)c[2], string.Join("|", m_Controller.Events.ToArray()));
            });
        }

        [Test]
        public void TheStartSwipeAddsRightwardMovesOnlyAndALeftoverSumShortensTheNext()
        {
            m_Controller.Current = PlayerStateEnum.Ready;
            Frame(1.0f, new TouchSample(0, 200.0f, 0.0f, TouchPhase.Moved));
            Frame(1.1f, new TouchSample(0, -500.0f, 0.0f, TouchPhase.Moved));
            Frame(1.2f, new TouchSample(0, 200.0f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual(0, m_Controller.Events.Count);
            Frame(1.3f, new TouchSample(0, 30.0f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual("start", string.Join("|", m_Controller.Events.ToArray()));
            Frame(1.4f, new TouchSample(0, 400.0f, 0.0f, TouchPhase.Moved));
            Frame(1.5f, new TouchSample(0, 26.0f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual(1, m_Controller.Events.Count, "the sum starts again from 0 after firing");
            Frame(1.6f, new TouchSample(0, 0.5f, 0.0f, TouchPhase.Moved));
            Assert.AreEqual(2, m_Controller.Events.Count, "what was left over counts towards the next");
        }
    }
}

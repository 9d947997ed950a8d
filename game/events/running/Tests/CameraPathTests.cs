// The running camera paths in engine objects: raising the middle nodes, moving the path by its
// first node, and the capture and restore of the node layout, read back through the curve.
using System;
using NUnit.Framework;
using OrvikEngine;
using HundredMetresEvent;

namespace RunningEventTests
{
    [TestFixture]
    public class CameraPathTests : RunningFixture
    {
        static readonly Vector3 kOrigin = new Vector3(100.0f, 0.0f, 5.0f);

        // Nodes without handles, 10 apart along x from the path object; each segment is then a
        // straight run whose midpoint is the mean of its two nodes.
        T MakePath<T>(int nodes, Vector3 origin) where T : RunningCameraPath
        {
            GameObject root = Make("RacePath");
            root.transform.position = origin;
            for (int i = 0; i < nodes; ++i)
            {
                GameObject node = new GameObject("Node" + i);
                node.transform.parent = root.transform;
                node.transform.position = origin + new Vector3(10.0f * i, 0.0f, 0.0f);
                node.AddComponent(typeof(PathPoint));
            }
            T path = (T)root.AddComponent(typeof(T));
            path.Awake();
            return path;
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-4f, what + ": expected " + expected + ", got " + actual);
        }

        static Vector3 Node(RunningCameraPath path, int i)
        {
            return path.PathPoints[i].Position;
        }

        [Test]
        public void RaisingLiftsTheSecondNodeByHalfAndTheThirdByTheWholeHeight()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(5, kOrigin);
            path.RaiseMiddleNodes(2.0f);

            float[] lifts = { 0.0f, 1.0f, 2.0f, 0.0f, 0.0f };
            for (int i = 0; i < lifts.Length; ++i)
                AssertNear(kOrigin + new Vector3(10.0f * i, lifts[i], 0.0f), Node(path, i), "node " + i);
            // Four segments: the middle of the first and of the second, then node 2 itself.
            AssertNear(kOrigin + new Vector3(5.0f, 0.5f, 0.0f), path.PointAt(0.125f), "t = 1/8");
            AssertNear(kOrigin + new Vector3(15.0f, 1.5f, 0.0f), path.PointAt(0.375f), "t = 3/8");
            AssertNear(kOrigin + new Vector3(20.0f, 2.0f, 0.0f), path.PointAt(0.5f), "t = 1/2");
        }

        [Test]
        public void APathWithFewerThanThreeNodesCannotBeRaised()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(2, kOrigin);
            Assert.Throws<ArgumentOutOfRangeException>(() => path.RaiseMiddleNodes(1.0f));
            HundredMetresCameraPath empty = MakePath<HundredMetresCameraPath>(0, kOrigin);
            Assert.Throws<ArgumentOutOfRangeException>(() => empty.SetFirstNodePosition(Vector3.Zero));
            Assert.Throws<ArgumentOutOfRangeException>(() => empty.AlignFirstNodeTo(Vector3.Zero));
        }

        [Test]
        public void AligningMovesTheWholePathSoThatItsFirstNodeLandsOnThePoint()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(3, kOrigin);
            path.AlignFirstNodeTo(kOrigin);
            AssertNear(kOrigin, path.transform.position, "already there");
            AssertNear(kOrigin + new Vector3(20.0f, 0.0f, 0.0f), Node(path, 2), "already there");

            Vector3 lane = new Vector3(-3.0f, 1.0f, 40.0f);
            path.AlignFirstNodeTo(lane);
            AssertNear(lane, path.transform.position, "path object");
            for (int i = 0; i < 3; ++i)
                AssertNear(lane + new Vector3(10.0f * i, 0.0f, 0.0f), Node(path, i), "node " + i);
            AssertNear(lane + new Vector3(15.0f, 0.0f, 0.0f), path.PointAt(0.75f), "curve");

            // Setting the first node moves only that node: the first segment now starts there.
            Vector3 start = new Vector3(0.0f, 0.0f, 0.0f);
            path.SetFirstNodePosition(start);
            AssertNear(start, Node(path, 0), "first node");
            AssertNear(lane + new Vector3(10.0f, 0.0f, 0.0f), Node(path, 1), "second node");
            AssertNear((start + lane + new Vector3(10.0f, 0.0f, 0.0f)) * 0.5f, path.PointAt(0.25f), "first segment");
        }

        [Test]
        public void ResettingTheRotationTurnsTheNodesBackRoundThePathObject()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(3, kOrigin);
            path.transform.rotation = Quaternion.Euler(0.0f, 90.0f, 0.0f);
            Assert.Greater(Vector3.Distance(kOrigin + new Vector3(20.0f, 0.0f, 0.0f), Node(path, 2)), 1.0f);

            path.ResetRotation();
            Assert.IsTrue(path.transform.rotation == Quaternion.Identity);
            AssertNear(kOrigin + new Vector3(20.0f, 0.0f, 0.0f), Node(path, 2), "node 2");
        }

        [Test]
        public void RestoringPutsEveryNodeBackWhereTheCaptureFoundIt()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(4, kOrigin);
            path.CaptureNodePositions();
            path.RaiseMiddleNodes(2.0f);
            path.RaiseMiddleNodes(3.0f);
            path.SetFirstNodePosition(Vector3.Zero);
            path.AlignFirstNodeTo(new Vector3(7.0f, 0.0f, 7.0f));

            path.RestoreNodePositions();
            for (int i = 0; i < 4; ++i)
                AssertNear(kOrigin + new Vector3(10.0f * i, 0.0f, 0.0f), Node(path, i), "node " + i);
            AssertNear(kOrigin + new Vector3(15.0f, 0.0f, 0.0f), path.PointAt(0.5f), "curve");
        }

        [Test]
        public void ASecondCaptureMakesTheRestoreStopAtTheFirstMissingNode()
        {
            HundredMetresCameraPath path = MakePath<HundredMetresCameraPath>(3, kOrigin);
            path.CaptureNodePositions();
            path.RaiseMiddleNodes(2.0f);
            path.CaptureNodePositions();
            Assert.AreEqual(6, path.savedNodePositions.Count);
            path.RaiseMiddleNodes(2.0f);

            Assert.Throws<ArgumentOutOfRangeException>(() => path.RestoreNodePositions());
            for (int i = 0; i < 3; ++i)
                AssertNear(kOrigin + new Vector3(10.0f * i, 0.0f, 0.0f), Node(path, i), "node " + i);
        }

        // The four disciplines share the code; each path answers its own discipline's interface
        // and is what the trajectory finds under the race path's name.
        [Test]
        public void EachDisciplinesPathIsItsTrajectorysRacePath()
        {
            CheckDiscipline<HundredMetresCameraPath, IHundredMetresCameraPath, HundredMetresTrajectory,
                            PlayerStateEnum>();
            CheckDiscipline<HurdlesEvent.HurdlesCameraPath, HurdlesEvent.IHurdlesCameraPath,
                            HurdlesEvent.HurdlesTrajectory, HurdlesEvent.PlayerStateEnum>();
            CheckDiscipline<FourHundredEvent.FourHundredCameraPath, FourHundredEvent.IFourHundredCameraPath,
                            FourHundredEvent.FourHundredTrajectory, FourHundredEvent.PlayerStateEnum>();
            CheckDiscipline<FifteenHundredEvent.FifteenHundredCameraPath,
                            FifteenHundredEvent.IFifteenHundredCameraPath, FifteenHundredEvent.FifteenHundredTrajectory,
                            FifteenHundredEvent.PlayerStateEnum>();
        }

        void CheckDiscipline<TPath, TInterface, TTrajectory, TState>()
            where TPath : RunningCameraPath, TInterface
            where TInterface : class, IRunningCameraPath
            where TTrajectory : RunningTrajectory<TInterface, TState>
            where TState : struct
        {
            string what = typeof(TPath).Name;
            TPath path = MakePath<TPath>(2, kOrigin);
            TTrajectory trajectory = (TTrajectory)Make("Trajectory").AddComponent(typeof(TTrajectory));
            trajectory.Start();
            Assert.AreSame(path, trajectory.racePath, what);

            Vector3 point = new Vector3(1.0f, 2.0f, 3.0f);
            trajectory.PlacePath(point, RunningStates<TState>.Race, true);
            AssertNear(point, trajectory.PositionAt(0.0f, RunningStates<TState>.Race), what);
            AssertNear(point + new Vector3(5.0f, 0.0f, 0.0f), path.PointAt(0.5f), what);
            OrvikEngine.Object.DestroyImmediate(path.gameObject);
        }
    }
}

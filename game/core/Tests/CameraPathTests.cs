// The camera path as a scene lays it out, in engine objects: points collected from the children
// in hierarchy order with their handles by side, the parameter scale, the arc-length table for
// PointAhead, and handle mirroring.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreTests
{
    [TestFixture]
    public class CameraPathTests
    {
        readonly MadeObjects made = new MadeObjects();

        [TearDown]
        public void DestroyMade()
        {
            made.DestroyAll();
        }

        GameObject Make(string name, Transform parent, Vector3 position)
        {
            GameObject gameObject = made.Make(name);
            if (parent != null)
                gameObject.transform.parent = parent;
            gameObject.transform.position = position;
            return gameObject;
        }

        PathHandle MakeHandle(Transform point, int side, Vector3 position)
        {
            PathHandle handle = (PathHandle)Make("Handle" + side, point, position).AddComponent(typeof(PathHandle));
            handle.Side = side;
            return handle;
        }

        // The stand-in points as a scene: path object, point objects under it, handles under each.
        CameraPath MakePath(StandInPathPoint[] layout, Vector3 origin)
        {
            GameObject root = Make("Path", null, origin);
            for (int i = 0; i < layout.Length; ++i)
            {
                Transform point = Make("Point" + i, root.transform, origin + layout[i].Position).transform;
                MakeHandle(point, PathHandle.OutSide, origin + layout[i].OutHandle.Position);
                MakeHandle(point, PathHandle.InSide, origin + layout[i].InHandle.Position);
                ((PathPoint)point.gameObject.AddComponent(typeof(PathPoint))).FindHandles();
            }
            CameraPath path = (CameraPath)root.AddComponent(typeof(CameraPath));
            path.Awake();
            return path;
        }

        [Test]
        public void ThePathFollowsItsChildrenInHierarchyOrder()
        {
            Vector3 origin = new Vector3(0.0f, 0.0f, 5.0f);
            CameraPath path = MakePath(SplineTests.ThreePoints(), origin);
            Assert.AreEqual(3, path.PathPoints.Count);
            Assert.AreEqual(3, path.Spline.PathPoints.Count);
            for (int i = 0; i < 3; ++i)
            {
                PathPoint point = (PathPoint)path.PathPoints[i];
                Assert.AreEqual("Point" + i, point.name);
                Assert.IsTrue(point.HasHandles);
                Assert.AreEqual(PathHandle.InSide, point.InHandle.Side);
                Assert.AreEqual(PathHandle.OutSide, point.OutHandle.Side);
            }
            SplineTests.AssertNear(origin + new Vector3(3.0f, 2.25f, 0.0f), path.PointAt(0.25f), "t = 0.25");
            path.Scale = 2.0f;
            SplineTests.AssertNear(path.Spline.Evaluate(0.25f, false), path.PointAt(0.5f), "scale 2");
            path.Closed = true;
            SplineTests.AssertNear(origin + new Vector3(6.0f, 3.375f, 0.0f), path.PointAt(5.0f / 3.0f), "closed");
            Assert.IsTrue(((ICameraPath)path).ShowPath);
            Assert.IsTrue(((ICameraPath)path).ShowPoints);
        }

        [Test]
        public void PointAheadNeedsTheLengthTable()
        {
            CameraPath path = MakePath(SplineTests.StraightLine(), Vector3.Zero);
            path.Start();
            Exception refused = Assert.Throws<Exception>(() => path.PointAhead(1.0f, 0.0f));
            Assert.AreEqual(CameraPath.NoLengthTableMessage, refused.Message);

            path.ConstantSpeed = true;
            path.Start();
            Assert.AreEqual(2.997f, path.Spline.TotalLength, 1e-4f);
            // From the sample past t = 0.2505 (length 0.753) on by 1.5005: the sample at 0.752.
            SplineTests.AssertNear(new Vector3(2.256f, 0.0f, 0.0f), path.PointAhead(1.5005f, 0.2505f), "ahead");
            path.Scale = 2.0f;
            SplineTests.AssertNear(new Vector3(2.256f, 0.0f, 0.0f), path.PointAhead(1.5005f, 0.501f), "scaled");
            // Past the end the distance wraps round the path.
            SplineTests.AssertNear(new Vector3(0.759f, 0.0f, 0.0f), path.PointAhead(3.0005f, 0.501f), "wrapped");
        }

        [Test]
        public void AHandleOfAnotherSideIsIgnored()
        {
            Transform point = Make("Point", null, Vector3.Zero).transform;
            PathHandle outHandle = MakeHandle(point, PathHandle.OutSide, new Vector3(1.0f, 0.0f, 0.0f));
            MakeHandle(point, 3, new Vector3(2.0f, 0.0f, 0.0f));
            PathPoint pathPoint = (PathPoint)point.gameObject.AddComponent(typeof(PathPoint));
            pathPoint.FindHandles();
            Assert.AreSame(outHandle, pathPoint.OutHandle);
            Assert.IsNull(pathPoint.InHandle);
            Assert.IsFalse(pathPoint.HasHandles);
            // Without both handles there is nothing to mirror.
            pathPoint.MirrorHandles(outHandle, new Vector3(0.0f, 1.0f, 0.0f));
            SplineTests.AssertNear(new Vector3(1.0f, 0.0f, 0.0f), outHandle.Position, "unchanged");
        }

        [Test]
        public void MirroringKeepsBothHandlesOnALineThroughThePoint()
        {
            Transform point = Make("Point", null, new Vector3(1.0f, 1.0f, 0.0f)).transform;
            PathHandle inHandle = MakeHandle(point, PathHandle.InSide, new Vector3(1.0f, 4.0f, 0.0f));
            PathHandle outHandle = MakeHandle(point, PathHandle.OutSide, new Vector3(3.0f, 1.0f, 0.0f));
            PathPoint pathPoint = (PathPoint)point.gameObject.AddComponent(typeof(PathPoint));
            pathPoint.FindHandles();
            // The in handle moved to (1, 4): the out handle swings opposite it, keeping its length 2.
            pathPoint.MirrorHandles(inHandle, pathPoint.Position - inHandle.Position);
            SplineTests.AssertNear(new Vector3(1.0f, -1.0f, 0.0f), outHandle.Position, "out handle");
            // The out handle moved to (4, 5): the in handle (length 3) goes opposite it.
            outHandle.Position = new Vector3(4.0f, 5.0f, 0.0f);
            pathPoint.MirrorHandles(outHandle, pathPoint.Position - outHandle.Position);
            SplineTests.AssertNear(new Vector3(-0.8f, -1.4f, 0.0f), inHandle.Position, "in handle");
        }
    }
}

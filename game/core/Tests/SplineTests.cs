// The Bezier spline over stand-in points, with values worked out by hand: where the parameter
// lands (segments, wrapping, closed paths), the arc-length table on a straight path, and paths
// a scene could get wrong.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class SplineTests
    {
        List<string> log;

        [SetUp]
        public void CaptureLog()
        {
            log = new List<string>();
            GameLog.Sink = log.Add;
        }

        [TearDown]
        public void ReleaseLog()
        {
            GameLog.Sink = null;
        }

        static Vector3 V(float x, float y) { return new Vector3(x, y, 0.0f); }

        // A (0,0) out (0,3); B (6,0) in (6,3) out (6,-3); C (12,0) in (12,-3) out (12,3); A's in
        // handle (0,6) shapes the closing segment C -> A.
        public static StandInPathPoint[] ThreePoints()
        {
            return new[] {
                new StandInPathPoint(V(0, 6), V(0, 0), V(0, 3)),
                new StandInPathPoint(V(6, 3), V(6, 0), V(6, -3)),
                new StandInPathPoint(V(12, -3), V(12, 0), V(12, 3)),
            };
        }

        // One segment from (0,0) to (3,0) with its handles at the thirds: x = 3t exactly.
        public static StandInPathPoint[] StraightLine()
        {
            return new[] {
                new StandInPathPoint(V(-1, 0), V(0, 0), V(1, 0)),
                new StandInPathPoint(V(2, 0), V(3, 0), V(4, 0)),
            };
        }

        public static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-4f,
                        what + ": expected " + expected + ", got " + actual);
        }

        [Test]
        public void AnOpenPathRunsThroughEachSegmentAndWrapsAtOne()
        {
            BezierSpline spline = new BezierSpline(ThreePoints());
            // t, point: two segments, so 0.5 is the middle point; u = 0.5 weighs 1/8, 3/8, 3/8, 1/8
            // and u = 0.25 weighs 27/64, 27/64, 9/64, 1/64.
            object[,] cases = {
                { 0.0f, V(0, 0) },
                { 0.125f, V(0.9375f, 1.6875f) },
                { 0.25f, V(3, 2.25f) },
                { 0.5f, V(6, 0) },
                { 0.75f, V(9, -2.25f) },
                { 1.0f, V(0, 0) },
                { 1.25f, V(3, 2.25f) },
                { -0.25f, V(9, -2.25f) },
                { -1.75f, V(3, 2.25f) },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                float t = (float)cases[i, 0];
                AssertNear((Vector3)cases[i, 1], spline.Evaluate(t, false), "t = " + t);
            }
        }

        [Test]
        public void AClosedPathHasASegmentBackToTheFirstPoint()
        {
            BezierSpline spline = new BezierSpline(ThreePoints());
            AssertNear(V(6, 0), spline.Evaluate(1.0f / 3.0f, true), "second point at a third");
            AssertNear(V(12, 0), spline.Evaluate(2.0f / 3.0f, true), "third point at two thirds");
            // C (12,0), C's out (12,3), A's in (0,6), A (0,0) at u = 0.5.
            AssertNear(V(6, 3.375f), spline.Evaluate(5.0f / 6.0f, true), "middle of the closing segment");
            AssertNear(V(0, 0), spline.Evaluate(1.0f, true), "back at the first point");
        }

        [Test]
        public void PositionsAreReadAtEveryEvaluation()
        {
            StandInPathPoint[] points = ThreePoints();
            BezierSpline spline = new BezierSpline(points);
            points[1].Position = V(6, 10);
            AssertNear(V(6, 10), spline.Evaluate(0.5f, false), "moved point");
            points[0].OutHandle.Position = V(0, 11);
            AssertNear(V(3, 6.5f), spline.Evaluate(0.25f, false), "moved handle");
        }

        [Test]
        public void TheLengthTableSamplesTheArcInThousandths()
        {
            BezierSpline spline = new BezierSpline(StraightLine());
            spline.BuildLengthTable(false);
            Assert.AreEqual(0.0f, spline.Lengths[0]);
            Assert.AreEqual(0.0f, spline.Params[0]);
            Assert.AreEqual(0.999f, spline.Params[999], 1e-6f);
            Assert.AreEqual(1.5f, spline.Lengths[500], 1e-4f);
            Assert.AreEqual(2.997f, spline.TotalLength, 1e-4f, "the table stops at 0.999");

            // The first sample strictly past the length, without interpolation.
            Assert.AreEqual(0.001f, spline.ParamAtLength(0.0f), 1e-6f);
            Assert.AreEqual(0.501f, spline.ParamAtLength(1.5005f), 1e-6f);
            Assert.AreEqual(0.501f, spline.ParamAtLength(spline.TotalLength + 1.5005f), 1e-6f, "wraps round the total");
            Assert.AreEqual(0.833f, spline.ParamAtLength(-0.5f), 1e-6f, "negative lengths count back from the end");
            Assert.AreEqual(0.999f, spline.ParamAtLength(spline.TotalLength - 1e-5f), 1e-6f, "the last sample");

            Assert.AreEqual(0.753f, spline.LengthAtParam(0.2505f), 1e-4f);
            Assert.AreEqual(0.753f, spline.LengthAtParam(1.2505f), 1e-4f);
            Assert.AreEqual(0.753f, spline.LengthAtParam(-0.7495f), 1e-4f, "wraps as the evaluation does");
            Assert.AreEqual(spline.Lengths[999], spline.LengthAtParam(0.9995f), "beyond the last sample");
        }

        [Test]
        public void BrokenPathsGiveAPointWithoutFailing()
        {
            BezierSpline empty = new BezierSpline(new IPathPoint[0]);
            AssertNear(Vector3.Zero, empty.Evaluate(0.5f, false), "no points");
            AssertNear(Vector3.Zero, empty.Evaluate(0.5f, true), "no points, closed");
            CollectionAssert.AreEqual(new[] { "Camera path: no points to follow" }, log, "said once");
            empty.BuildLengthTable(false);
            Assert.AreEqual(0.0f, empty.TotalLength);
            Assert.AreEqual(0.999f, empty.ParamAtLength(1.0f), 1e-6f, "a zero-length table");

            StandInPathPoint single = new StandInPathPoint(V(1, 1), V(2, 2), V(3, 3));
            BezierSpline one = new BezierSpline(new IPathPoint[] { single });
            AssertNear(V(2, 2), one.Evaluate(0.7f, false), "one point, open");
            AssertNear(V(2, 2), one.Evaluate(0.5f, true), "one point, closed: a loop through its handles");

            BezierSpline spline = new BezierSpline(ThreePoints());
            AssertNear(V(0, 0), spline.Evaluate(float.NaN, false), "not a number");
            AssertNear(V(0, 0), spline.Evaluate(float.PositiveInfinity, true), "infinite");

            // A point without handles leaves and enters its segments straight.
            StandInPathPoint[] bare = StraightLine();
            bare[0].OutHandle = null;
            bare[1].InHandle = null;
            AssertNear(V(1.5f, 0), new BezierSpline(bare).Evaluate(0.5f, false), "missing handles");
        }
    }
}

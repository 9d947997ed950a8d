// Tests of the AnimationCurve basics: keys kept in time order, replaced wholesale, counted.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class AnimationCurveTests
    {
        [Test]
        public void KeysComeBackSortedByTimeAndAreReplacedWhole()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(2, 20), new Keyframe(0, 0, 1, -1), new Keyframe(1, 10));
            Assert.AreEqual(3, curve.length);
            Keyframe[] keys = curve.keyArray;
            Assert.AreEqual(new float[] { 0, 1, 2 }, new float[] { keys[0].time, keys[1].time, keys[2].time });
            Assert.AreEqual(1f, keys[0].inSlope);
            Assert.AreEqual(-1f, keys[0].outSlope);

            curve.keyArray = new Keyframe[] { new Keyframe(5, 1) };
            Assert.AreEqual(1, curve.length);
            Assert.AreEqual(5f, curve.keyArray[0].time);
            curve.keyArray = null;
            Assert.AreEqual(0, curve.length);
            Assert.AreEqual(0, new AnimationCurve().keyArray.Length);
        }

        [Test]
        public void LinesEvaluateBetweenAndHoldAfterTheirEnds()
        {
            AnimationCurve line = AnimationCurve.FromLine(0, 0, 2, 1);
            Assert.AreEqual(0.5f, line.Evaluate(1), 1e-6f);
            Assert.AreEqual(1f, line.Evaluate(2.5f));
            Assert.AreEqual(0f, line.Evaluate(-1));
            AnimationCurve flat = AnimationCurve.FromFlatEnds(0, 0, 1, 1);
            Assert.AreEqual(0f, flat[0].outSlope);
            Assert.AreEqual(0f, flat.GetKeyAt(1).inSlope);
        }

        [Test]
        public void WrapModesStoreAsTheCurveKnowsThem()
        {
            AnimationCurve curve = new AnimationCurve();
            int[,] cases = { { 1, 8 }, { 2, 2 }, { 4, 4 }, { 8, 8 }, { 0, 8 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                curve.preWrapMode = (WrapMode)cases[i, 0];
                curve.postWrapMode = (WrapMode)cases[i, 0];
                Assert.AreEqual((WrapMode)cases[i, 1], curve.preWrapMode, "pre " + cases[i, 0]);
                Assert.AreEqual((WrapMode)cases[i, 1], curve.postWrapMode, "post " + cases[i, 0]);
            }
        }

        [Test]
        public void KeyEditingChecksItsIndex()
        {
            AnimationCurve curve = new AnimationCurve();
            Assert.AreEqual(0, curve.AddKey(0, 0));
            Assert.AreEqual(1, curve.AddKey(new Keyframe(1, 1)));
            Assert.AreEqual(-1, curve.AddKey(1, 5));
            Assert.AreEqual(0, curve.MoveKey(1, new Keyframe(-1, 3)));
            Assert.AreEqual(-1f, curve[0].time);
            Assert.Throws<IndexOutOfRangeException>(() => curve.RemoveKey(curve.length));
            Assert.Throws<IndexOutOfRangeException>(() => curve.GetKeyAt(-1));
            Assert.Throws<IndexOutOfRangeException>(() => curve.SmoothTangents(2, 0));
            curve.RemoveKey(0);
            Assert.AreEqual(1, curve.length);
        }

        [Test]
        public void KeyFlagsAlwaysReadZero()
        {
            Keyframe key = new Keyframe(1, 2);
            key.keyFlags = 5;
            Assert.AreEqual(0, key.keyFlags);
            Assert.AreEqual(0f, key.inSlope);
        }
    }
}

// Tests of the AnimationCurve basics: keys kept in time order, replaced wholesale, counted.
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
        public void KeyFlagsAlwaysReadZero()
        {
            Keyframe key = new Keyframe(1, 2);
            key.keyFlags = 5;
            Assert.AreEqual(0, key.keyFlags);
            Assert.AreEqual(0f, key.inSlope);
        }
    }
}

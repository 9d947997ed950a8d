// The easing curves against values worked out by hand, their ends, the shared in-out form and the
// bounce curve's breakpoints.
using NUnit.Framework;

namespace ToolkitTests
{
    [TestFixture]
    public class EasingTests
    {
        // curve, t, EaseIn(t), EaseOut(t), EaseInOut(t)
        static readonly object[][] s_Table =
        {
            new object[] { LinearEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { LinearEasing.factory, 0.3f, 0.3f, 0.3f, 0.3f },
            new object[] { LinearEasing.factory, 1f, 1f, 1f, 1f },
            new object[] { QuarticEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { QuarticEasing.factory, 0.5f, 0.0625f, 0.9375f, 0.5f },
            new object[] { QuarticEasing.factory, 0.25f, 0.00390625f, 0.68359375f, 0.03125f },
            new object[] { QuarticEasing.factory, 0.75f, 0.31640625f, 0.99609375f, 0.96875f },
            new object[] { QuarticEasing.factory, 1f, 1f, 1f, 1f },
            new object[] { QuinticEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { QuinticEasing.factory, 0.5f, 0.03125f, 0.96875f, 0.5f },
            new object[] { QuinticEasing.factory, 0.25f, 0.0009765625f, 0.7626953125f, 0.015625f },
            new object[] { QuinticEasing.factory, 1f, 1f, 1f, 1f },
            new object[] { SinusoidalEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { SinusoidalEasing.factory, 0.5f, 0.29289322f, 0.70710678f, 0.5f },
            new object[] { SinusoidalEasing.factory, 1f, 1f, 1f, 1f },
            // The exponential curve never quite reaches its ends.
            new object[] { ExponentialEasing.factory, 0f, 0.0009765625f, 0f, 0.00048828125f },
            new object[] { ExponentialEasing.factory, 0.5f, 0.03125f, 0.96875f, 0.5f },
            new object[] { ExponentialEasing.factory, 1f, 1f, 0.9990234375f, 0.99951171875f },
            new object[] { CircularEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { CircularEasing.factory, 0.5f, 0.13397460f, 0.86602540f, 0.5f },
            new object[] { CircularEasing.factory, 1f, 1f, 1f, 1f },
            // Back dips below 0 on the way in and rises above 1 on the way out.
            new object[] { BackEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { BackEasing.factory, 0.5f, -0.0876975f, 1.0876975f, 0.5f },
            new object[] { BackEasing.factory, 0.25f, -0.06413656f, 0.81740969f, -0.09968184f },
            new object[] { BackEasing.factory, 0.75f, 0.18259031f, 1.06413656f, 1.09968184f },
            new object[] { BackEasing.factory, 1f, 1f, 1f, 1f },
            new object[] { BounceEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { BounceEasing.factory, 0.5f, 0.234375f, 0.765625f, 0.5f },
            new object[] { BounceEasing.factory, 0.2f, 0.06f, 0.3025f, 0.11375f },
            new object[] { BounceEasing.factory, 1f, 1f, 1f, 1f },
            // sin(5 pi / 6) and sin(pi / 6) are both 1/2, scaled by 2^-5.
            new object[] { ElasticEasing.factory, 0f, 0f, 0f, 0f },
            new object[] { ElasticEasing.factory, 0.5f, -0.015625f, 1.015625f, 0.5f },
            new object[] { ElasticEasing.factory, 1f, 1f, 1f, 1f },
        };

        [Test]
        public void CurvesGiveTheirValuesWorkedOutByHand()
        {
            foreach (object[] row in s_Table)
            {
                Easing easing = (Easing)row[0];
                float t = (float)row[1];
                string name = easing.GetType().Name + " at " + t;
                Assert.AreEqual((float)row[2], easing.EaseIn(t), 1e-5f, name + " in");
                Assert.AreEqual((float)row[3], easing.EaseOut(t), 1e-5f, name + " out");
                Assert.AreEqual((float)row[4], easing.EaseInOut(t), 1e-5f, name + " in-out");
            }
        }

        [Test]
        public void TheBounceArcsMeetAtOneOnEachBreakpoint()
        {
            BounceEasing bounce = BounceEasing.factory;
            foreach (float breakpoint in new[] { 1f / 2.75f, 2f / 2.75f, 2.5f / 2.75f })
            {
                Assert.AreEqual(1f, bounce.EaseOut(breakpoint), 1e-5f, "on " + breakpoint);
                Assert.AreEqual(1f, bounce.EaseOut(breakpoint - 1e-6f), 1e-4f, "just before " + breakpoint);
            }
        }

        [Test]
        public void ElasticShiftsByItsAmplitude()
        {
            ElasticEasing elastic = ElasticEasing.factory;
            Assert.AreEqual(1f, elastic.amplitude);
            Assert.AreEqual(1f, new ElasticEasing().amplitude);
            Assert.AreNotSame(elastic, ElasticEasing.factory, "a new instance each time");

            // Below 1 the shift is a quarter period: at t = 0.075 the ease-out's sine is at 0.
            elastic.amplitude = 0.5f;
            Assert.AreEqual(1f, elastic.EaseOut(0.075f), 1e-5f);
            // Amplitude 2: shift = 0.3 / 2pi x asin(1/2) = 0.025, so t = 0.025 is a zero too.
            elastic.amplitude = 2f;
            Assert.AreEqual(1f, elastic.EaseOut(0.025f), 1e-5f);
            Assert.AreEqual(0f, elastic.EaseIn(0f));
            Assert.AreEqual(1f, elastic.EaseOut(1f));
        }
    }
}

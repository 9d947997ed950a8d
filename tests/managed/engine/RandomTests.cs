// Tests of the script API's random numbers: a seed repeats its sequence, the known first values
// of seed 0, the bounds of the ranges and of the geometric draws.
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class RandomTests
    {
        [Test]
        public void SeedZeroGivesTheKnownValues()
        {
            Random.seed = 0;
            Assert.AreEqual(0, Random.seed);
            Assert.AreEqual(0.58413965f, Random.value);
            Assert.AreEqual(1, Random.seed);

            Random.seed = 0;
            Assert.AreEqual(new[] { 6, 6, 2 }, new[] { Random.Range(0, 10), Random.Range(0, 10), Random.Range(0, 10) });

            Random.seed = 0;
            Assert.AreEqual(5, Random.Range(5, 5));
            Assert.AreEqual(0.58413965f, Random.value, "equal bounds draw nothing");

            Random.seed = 0;
            Assert.AreEqual(0.41586035f, Random.Range(0.0f, 1.0f));
        }

        [Test]
        public void ASeedRepeatsEverySequence()
        {
            string first = Draw(1234);
            string second = Draw(1234);
            Assert.AreEqual(first, second);
            Assert.AreNotEqual(first, Draw(1235));
        }

        static string Draw(int seed)
        {
            Random.seed = seed;
            return Random.value + " " + Random.Range(-3.0f, 7.0f) + " " + Random.Range(2, 9) + " " + Random.rotation.ToString("R") + " "
                + Random.onUnitSphere + " " + Random.insideUnitSphere + " " + Random.PointInUnitCircle() + " "
                + Random.RandomRange(1, 4) + " " + Random.RandomRange(0.5f, 0.25f);
        }

        [Test]
        public void DrawsStayInTheirRanges()
        {
            Random.seed = 42;
            for (int i = 0; i < 500; ++i)
            {
                int down = Random.Range(10, 0);
                Assert.That(down >= 1 && down <= 10, "Range(10, 0) gave " + down);
                int up = Random.Range(0, 10);
                Assert.That(up >= 0 && up < 10, "Range(0, 10) gave " + up);
                Assert.AreEqual(2.0f, Random.Range(2.0f, 2.0f));
                Quaternion q = Random.rotation;
                Assert.GreaterOrEqual(q.w, 0.0f);
                Assert.AreEqual(1.0f, Random.onUnitSphere.Length, 1e-5f);
                Assert.LessOrEqual(Random.insideUnitSphere.Length, 1.0f + 1e-5f);
                Assert.LessOrEqual(Random.PointInUnitCircle().Length, 1.0f + 1e-5f);
            }
        }
    }
}

// The managed test runner's own check: one passing test, one failing assertion at a known line
// and one fixture whose set-up throws. The runner must report two failures with their positions.
using System;
using NUnit.Framework;

namespace RunnerFixture
{
    [TestFixture]
    public class Assertions
    {
        int m_Value;

        [SetUp]
        public void SetValue()
        {
            m_Value = 2;
        }

        [Test]
        public void Passes()
        {
            Assert.AreEqual(2, m_Value);
        }

        [Test]
        public void FailsAnAssertion()
        {
            Assert.AreEqual(3, m_Value); // failing assertion
        }

        public void NotATest()
        {
            throw new InvalidOperationException("never run");
        }
    }

    [TestFixture]
    public class BrokenSetUp
    {
        [SetUp]
        public void Prepare()
        {
            throw new InvalidOperationException("set-up broke"); // throwing set-up
        }

        [Test]
        public void NeverReached()
        {
        }
    }

    // Not a fixture: its test attribute alone does not make the runner run it.
    public class NoFixture
    {
        [Test]
        public void Ignored()
        {
            throw new InvalidOperationException("never run");
        }
    }
}

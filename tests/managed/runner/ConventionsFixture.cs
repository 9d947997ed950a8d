// The managed test runner's handling of the framework's conventions: expected exceptions, ignored
// tests and fixtures, fixture set-up once, set-ups of base classes first, and Assert.Pass.
// Three tests fail on purpose; the runner's check compares their lines.
using System;
using NUnit.Framework;

namespace RunnerConventions
{
    public class BaseFixture
    {
        protected string m_Order = "";

        [SetUp]
        public void BaseSetUp()
        {
            m_Order = "base";
        }
    }

    [TestFixture]
    public class Conventions : BaseFixture
    {
        static int s_FixtureSetUps;

        [TestFixtureSetUp]
        public void OncePerFixture()
        {
            ++s_FixtureSetUps;
        }

        [SetUp]
        public void DerivedSetUp()
        {
            m_Order += ",derived";
        }

        [Test]
        public void FixtureSetUpRanOnceBeforeTheFirstTest()
        {
            Assert.AreEqual(1, s_FixtureSetUps);
        }

        [Test]
        public void FixtureSetUpRanOnceBeforeTheSecondTest()
        {
            Assert.AreEqual(1, s_FixtureSetUps);
        }

        [Test]
        public void BaseSetUpRunsFirst()
        {
            Assert.AreEqual("base,derived", m_Order);
        }

        [Test]
        public void PassEndsTheTestAsPassed()
        {
            Assert.Pass("done early");
        }

        [Test, ExpectedException(typeof(InvalidOperationException))]
        public void ExpectedTypeThrown()
        {
            throw new InvalidOperationException("as expected");
        }

        [Test, ExpectedException("System.InvalidOperationException")]
        public void ExpectedNameThrown()
        {
            throw new InvalidOperationException("as expected");
        }

        [Test, ExpectedException(typeof(ArgumentException), ExpectedMessage = "part", MatchType = MessageMatch.Contains)]
        public void ExpectedMessageContained()
        {
            throw new ArgumentException("a part of it");
        }

        [Test, ExpectedException(typeof(ArgumentException))]
        public void FailsWhenNothingIsThrown()
        {
        }

        [Test, ExpectedException(typeof(ArgumentException))]
        public void FailsOnADerivedType()
        {
            throw new ArgumentNullException("name"); // derived type
        }

        [Test, ExpectedException(typeof(ArgumentException), ExpectedMessage = "exact")]
        public void FailsOnAnotherMessage()
        {
            throw new ArgumentException("other");
        }

        [Test, Ignore("not ready")]
        public void IgnoredTest()
        {
            throw new InvalidOperationException("never run");
        }
    }

    [TestFixture, Ignore("whole fixture")]
    public class IgnoredFixture
    {
        [Test]
        public void NeverRun()
        {
            throw new InvalidOperationException("never run");
        }
    }
}

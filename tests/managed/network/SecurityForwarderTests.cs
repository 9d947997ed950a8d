// Tests of the security query forwarder with a stand-in service in the service's assembly: the
// query's arguments reach it unchanged, the two-argument form asks with 3000, and answers that
// are no bool fail as unboxing does.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikSecurity;

namespace OrvikNetworkTests
{
    [TestFixture]
    public class SecurityForwarderTests
    {
        [SetUp]
        public void ResetTheService()
        {
            SecurityService.Answer = true;
            SecurityService.LastSubject = "none";
            SecurityService.Calls = 0;
        }

        [Test]
        public void TheQueryReachesTheServiceUnchanged()
        {
            object subject = new object();
            Assert.IsTrue(SecurityQueryForwarder.Query(subject, 4, 5));
            Assert.AreSame(subject, SecurityService.LastSubject);
            Assert.AreEqual(4, SecurityService.LastFirst);
            Assert.AreEqual(5, SecurityService.LastSecond);

            SecurityService.Answer = false;
            Assert.IsFalse(SecurityQueryForwarder.Query(null, 6, 7));
            Assert.IsNull(SecurityService.LastSubject);
        }

        [Test]
        public void TheTwoArgumentFormAsksWith3000()
        {
            Assert.IsTrue(SecurityQueryForwarder.Query("who", 9));
            Assert.AreEqual("who", SecurityService.LastSubject);
            Assert.AreEqual(9, SecurityService.LastFirst);
            Assert.AreEqual(3000, SecurityService.LastSecond);
        }

        [Test]
        public void AnswersThatAreNoBoolFailAsUnboxing()
        {
            SecurityService.Answer = 1;
            Assert.Throws<InvalidCastException>(() => SecurityQueryForwarder.Query(null, 1, 2));
            Assert.Throws<InvalidCastException>(() => SecurityQueryForwarder.Query(null, 1));
            SecurityService.Answer = null;
            Assert.Throws<NullReferenceException>(() => SecurityQueryForwarder.Query(null, 1, 2));
            Assert.Throws<NullReferenceException>(() => SecurityQueryForwarder.Query(null, 1));
            Assert.AreEqual(4, SecurityService.Calls); // looked up and asked on every call
        }
    }
}

// The security query forwarder with a service in the service's assembly that lacks the query
// method: the message is the prefix followed directly by the method's name.
using System.Security;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikNetworkTests
{
    [TestFixture]
    public class SecurityForwarderWithoutMethodTests
    {
        [SetUp]
        public void LoadTheService()
        {
            // Loaded here through the reference, so the forwarder's load by name finds it.
            Assert.IsNotNull(typeof(OrvikSecurity.SecurityService).Assembly);
        }

        [Test]
        public void BothFormsNameTheMissingMethod()
        {
            SecurityException three = Assert.Throws<SecurityException>(() => SecurityQueryForwarder.Query(null, 1, 2));
            SecurityException two = Assert.Throws<SecurityException>(() => SecurityQueryForwarder.Query(null, 1));
            Assert.AreEqual("The security service has no method Query", three.Message);
            Assert.AreEqual(three.Message, two.Message);
        }
    }
}

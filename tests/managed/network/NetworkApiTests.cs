// Tests of the managed networking API over the player's managers: the value types' identity,
// text and layout, the endpoint texts, a BitStream without a packer, a destroyed Ping, an empty
// host list, and the security query without its service.
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Security;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikNetworkTests
{
    static class Values
    {
        public static NetworkViewID ViewID(int prefix, int id, int type)
        {
            object boxed = new NetworkViewID();
            const BindingFlags fields = BindingFlags.Instance | BindingFlags.NonPublic;
            typeof(NetworkViewID).GetField("a", fields).SetValue(boxed, prefix);
            typeof(NetworkViewID).GetField("b", fields).SetValue(boxed, id);
            typeof(NetworkViewID).GetField("c", fields).SetValue(boxed, type);
            return (NetworkViewID)boxed;
        }

        public static NetworkPlayer Player(int index)
        {
            object boxed = new NetworkPlayer();
            typeof(NetworkPlayer).GetField("index", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(boxed, index);
            return (NetworkPlayer)boxed;
        }
    }

    [TestFixture]
    public class NetworkValueTests
    {
        [Test]
        public void ViewIDsAreEqualOnlyWhenAllThreeFieldsAre()
        {
            Assert.IsTrue(NetworkViewID.unassigned == Values.ViewID(0, 0, 0));
            Assert.IsTrue(Values.ViewID(1, 5, 1) == Values.ViewID(1, 5, 1));
            Assert.IsTrue(Values.ViewID(1, 5, 1) != Values.ViewID(2, 5, 1), "prefix");
            Assert.IsTrue(Values.ViewID(0, 5, 1) != Values.ViewID(0, 5, 0), "type");
            Assert.IsTrue(Values.ViewID(0, 5, 0) != Values.ViewID(0, 6, 0), "ID");
            Assert.IsTrue(Values.ViewID(1, 5, 1).Equals((object)Values.ViewID(1, 5, 1)));
            Assert.IsFalse(Values.ViewID(1, 5, 1).Equals((object)Values.ViewID(2, 5, 1)));
            Assert.IsFalse(NetworkViewID.unassigned.Equals(null));
            Assert.IsFalse(NetworkViewID.unassigned.Equals((object)0));
            Assert.AreEqual(3 ^ 12 ^ 1, Values.ViewID(3, 12, 1).GetHashCode());
        }

        [Test]
        public void ViewIDTextNamesSceneIDsWithTheirPrefix()
        {
            Assert.AreEqual("SceneID: 12 Level Prefix: 5", Values.ViewID(5, 12, 1).ToString());
            Assert.AreEqual("AllocatedID: 12", Values.ViewID(5, 12, 0).ToString());
        }

        [Test]
        public void PlayersCompareAndPrintByID()
        {
            Assert.AreEqual("3", Values.Player(3).ToString());
            Assert.AreEqual("-1", NetworkPlayer.unassigned.ToString());
            Assert.AreEqual(-1, NetworkPlayer.unassigned.GetHashCode());
            Assert.IsTrue(Values.Player(3) == Values.Player(3));
            Assert.IsTrue(Values.Player(3) != Values.Player(4));
            Assert.IsTrue(Values.Player(3).Equals((object)Values.Player(3)));
            Assert.IsFalse(Values.Player(3).Equals(null));
            Assert.IsFalse(Values.Player(3).Equals((object)3));
        }

        [Test]
        public void RecordsHaveTheEnginesLayout()
        {
            Assert.AreEqual(12, Marshal.SizeOf(typeof(NetworkViewID)));
            Assert.AreEqual(24, Marshal.SizeOf(typeof(NetworkMessageInfo)));
            Assert.AreEqual(8, (int)Marshal.OffsetOf(typeof(NetworkMessageInfo), "m_Sender"));
            Assert.AreEqual(12, (int)Marshal.OffsetOf(typeof(NetworkMessageInfo), "m_ViewID"));
        }

        [Test]
        public void ABitStreamWithoutItsPackerRaisesNullReferenceWithAnEmptyMessage()
        {
            BitStream stream = new BitStream();
            int number = 7;
            float real = 1.0f;
            string text = "x";
            Vector3 vector = new Vector3(0, 0, 0);
            NetworkViewID viewID = NetworkViewID.unassigned;
            TestDelegate[] calls = {
                () => stream.Serialize(ref number),
                () => stream.Serialize(ref real),
                () => stream.Serialize(ref text),
                () => stream.Serialize(ref vector),
                () => stream.Serialize(ref viewID),
                () => { bool reading = stream.isReading; },
                () => { bool writing = stream.isWriting; },
            };
            foreach (TestDelegate call in calls)
            {
                NullReferenceException thrown = Assert.Throws<NullReferenceException>(call);
                Assert.AreEqual("", thrown.Message);
            }
            Assert.AreEqual(7, number);
        }
    }

    [TestFixture]
    public class NetworkSettingsTests
    {
        [Test]
        public void OnlyTheFacilitatorAddressIsPrintedWithItsPort()
        {
            string facilitator = Network.natFacilitatorIP;
            int facilitatorPort = Network.natFacilitatorPort;
            string tester = Network.connectionTesterIP;
            int testerPort = Network.connectionTesterPort;
            string proxy = Network.proxyIP;
            string master = MasterServer.ipAddress;
            try
            {
                Network.natFacilitatorIP = "10.1.2.3";
                Network.natFacilitatorPort = 4000;
                Network.connectionTesterIP = "10.4.5.6";
                Network.proxyIP = "10.7.8.9";
                MasterServer.ipAddress = "10.9.9.9";
                Assert.AreEqual("10.1.2.3:4000", Network.natFacilitatorIP);
                Assert.AreEqual(4000, Network.natFacilitatorPort);
                Assert.AreEqual("10.4.5.6", Network.connectionTesterIP);
                Assert.AreEqual("10.7.8.9", Network.proxyIP);
                Assert.AreEqual("10.9.9.9", MasterServer.ipAddress);

                // A new port keeps the address, a new address the port.
                Network.connectionTesterPort = 7001;
                Assert.AreEqual("10.4.5.6", Network.connectionTesterIP);
                Network.connectionTesterIP = "10.4.5.7";
                Assert.AreEqual(7001, Network.connectionTesterPort);
            }
            finally
            {
                Network.natFacilitatorIP = facilitator.Split(':')[0];
                Network.natFacilitatorPort = facilitatorPort;
                Network.connectionTesterIP = tester;
                Network.connectionTesterPort = testerPort;
                Network.proxyIP = proxy;
                MasterServer.ipAddress = master;
            }
        }

        [Test]
        public void AnEmptyHostListPollsAsAnEmptyArray()
        {
            MasterServer.ClearHostList();
            HostData[] hosts = MasterServer.PollHostList();
            Assert.IsNotNull(hosts);
            Assert.AreEqual(0, hosts.Length);
        }

        [Test]
        public void APingGivenBackIsNotDone()
        {
            Ping ping = new Ping("127.0.0.1");
            ping.DestroyPing();
            Assert.IsFalse(ping.isDone);
            ping.DestroyPing(); // a second release gives nothing back
            Assert.IsFalse(ping.isDone);
            Assert.Throws<NullReferenceException>(() => { int time = ping.time; });
        }

        [Test]
        public void WithoutAConnectionThePlayerIsUnassignedAndThereAreNoConnections()
        {
            Assert.AreEqual(NetworkPeerType.Disconnected, Network.peerType);
            Assert.AreEqual(NetworkPlayer.unassigned, Network.player);
            Assert.IsFalse(Network.isServer || Network.isClient);
            Assert.AreEqual(0, Network.connections.Length);
        }
    }

    [TestFixture]
    public class SecurityQueryWithoutItsServiceTests
    {
        [Test]
        public void BothFormsRaiseSecurityExceptionWithTheTypeMessage()
        {
            SecurityException three = Assert.Throws<SecurityException>(() => SecurityQueryForwarder.Query(null, 1, 2));
            SecurityException two = Assert.Throws<SecurityException>(() => SecurityQueryForwarder.Query("x", 1));
            Assert.AreEqual("The security service is not available.", three.Message);
            Assert.AreEqual(three.Message, two.Message);
        }
    }
}

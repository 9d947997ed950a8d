// The game's default peer session over the game-service bindings: the peer notices are the real
// GameKitManager's messages, raised through the session's events and no longer once
// unsubscribed; where the platform has no peer session its requests reach nothing.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class GameKitPeerSessionTests : GameCoreFixture
    {
        readonly MadeObjects made = new MadeObjects();

        [TearDown]
        public void DestroyManager()
        {
            made.DestroyAll();
            GameKitManager.connectedPeers.Clear();
            GameServicePlatform.Read = null;
        }

        [Test]
        public void ManagerMessagesArriveAsTheSessionsPeerNotices()
        {
            PeerSession.Current = null;
            IPeerSession session = PeerSession.Current;
            Assert.IsInstanceOf(typeof(GameKitPeerSession), session, "the game service's session is the default");

            GameKitManager manager = made.Make("Peers").AddComponent<GameKitManager>();
            var seen = new List<string>();
            System.Action<string> connected = peer => seen.Add("connected " + peer);
            System.Action<string> disconnected = peer => seen.Add("disconnected " + peer);
            System.Action cleared = () => seen.Add("cleared " + GameKitManager.connectedPeers.Count);
            session.PeerConnected += connected;
            session.PeerDisconnected += disconnected;
            session.PeerListCleared += cleared;
            try
            {
                manager.didConnectToPeer("41");
                manager.didConnectToPeer("42");
                manager.peerDidDisconnect("41");
                manager.peerPickerDidCancel("");
                // Neither is a peer notice of the session.
                manager.peerDidBecameAvailable("43");
                manager.didReceiveConnectionRequestFromPeer("43");
            }
            finally
            {
                session.PeerConnected -= connected;
                session.PeerDisconnected -= disconnected;
                session.PeerListCleared -= cleared;
            }
            CollectionAssert.AreEqual(new[] { "connected 41", "connected 42", "disconnected 41", "cleared 0" }, seen);
            manager.didConnectToPeer("44");
            manager.peerDidDisconnect("44");
            manager.peerPickerDidCancel("");
            Assert.AreEqual(4, seen.Count, "nothing arrives once unsubscribed");
        }

        // A peer link woken over the default session follows the manager's notices, and stops
        // listening when it is destroyed: the manager's events outlive every scene.
        [Test]
        public void APeerLinkFollowsTheManagersNoticesUntilDestroyed()
        {
            GameServicePlatform.Read = () => GameServicePlatform.kNoPeerSessionPlatform;
            PeerSession.Current = null;
            GameKitManager manager = made.Make("Peers").AddComponent<GameKitManager>();
            NetworkPeer.ResetForTests();
            GameObject holder = made.Make("NetworkPeer");
            NetworkPeer peer = holder.AddComponent<NetworkPeer>();
            var seen = new List<string>();
            peer.PeerConnected += () => seen.Add("connected");
            peer.PeerDisconnected += () => seen.Add("disconnected");
            manager.didConnectToPeer("7");
            manager.peerDidDisconnect("7");
            CollectionAssert.AreEqual(new[] { "connected", "disconnected" }, seen);
            Object.DestroyImmediate(holder);
            manager.didConnectToPeer("8");
            manager.peerDidDisconnect("8");
            Assert.AreEqual(2, seen.Count, "a destroyed peer link hears nothing");
        }
    }
}

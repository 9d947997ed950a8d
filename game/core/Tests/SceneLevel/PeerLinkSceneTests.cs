// The peer-link components in a built level: the tagged interpolation found by the locator, lines
// and replies delivered by method name as the game service delivers them, and one peer link only.
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class PeerLinkSceneTests
    {
        [Test]
        public void LocatorFindsTheTaggedInterpolation()
        {
            NetworkInterpolationBase remote = SceneLocator.FindNetworkInterpolation();
            Assert.IsNotNull(remote);
            Assert.AreEqual("Interpolation", remote.gameObject.name);
        }

        [Test]
        public void LineDeliveredByMethodNameReachesItsChannel()
        {
            NetworkPeer peer = (NetworkPeer)Object.FindObjectOfType(typeof(NetworkPeer));
            List<string> received = new List<string>();
            System.Action<string> listener = received.Add;
            peer.LobbyMessage += listener;
            GameObject.Find("NetworkPeer").SendMessage(NetworkPeer.PeerReceiveMethod, "Lobby|Flow|Text|hello");
            peer.LobbyMessage -= listener;
            CollectionAssert.AreEqual(new[] { "Flow|Text|hello" }, received);
        }

        [Test]
        public void ASecondPeerLinkRemovesItselfAndListensToNothing()
        {
            NetworkPeer first = (NetworkPeer)Object.FindObjectOfType(typeof(NetworkPeer));
            GameCoreTests.PeerSessionDouble session = new GameCoreTests.PeerSessionDouble();
            PeerSession.Current = session;
            GameObject again = new GameObject("NetworkPeer");
            try
            {
                // As when the menu scene loads again: the new one wakes beside the kept one.
                NetworkPeer second = (NetworkPeer)again.AddComponent(typeof(NetworkPeer));
                Assert.IsFalse(second.enabled, "its object is being destroyed");
                Assert.IsFalse(session.HasListeners, "it subscribed to no session notice");
                CollectionAssert.IsEmpty(session.Allowed, "nothing is delivered to it");
                Assert.IsTrue(first && first.enabled, "the kept one stays");
            }
            finally
            {
                PeerSession.Current = null;
                if (again)
                    Object.DestroyImmediate(again);
            }
        }

        [Test]
        public void ReplyDeliveredByMethodNameSetsTheOffset()
        {
            NetworkClock clock = (NetworkClock)Object.FindObjectOfType(typeof(NetworkClock));
            float now = Time.timeSinceLevelLoad + clock.Offset;
            GameObject.Find("NetworkClock").SendMessage(NetworkClock.PongMethod,
                                                        NetworkClock.FormatTime(now) + "|" + NetworkClock.FormatTime(now + 100f));
            Assert.AreEqual(now + 100f - Time.timeSinceLevelLoad, clock.Offset, 1e-3);
            Assert.AreEqual(now + 100f, clock.SyncedTime(), 1e-3);
        }
    }
}

// The peer-link components in a built level: the tagged interpolation found by the locator, and
// lines and replies delivered by method name as the game service delivers them.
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

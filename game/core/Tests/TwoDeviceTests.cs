// Two flows joined by a queued relay walk the same table in step and end the event together.
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class TwoDeviceTests : GameCoreFixture
    {
        [Test]
        public void TwoFlowsEndAnEventTogether()
        {
            Device first = new Device(true);
            Device second = new Device(false);
            Device.Connect(first, second);
            first.Activate();
            first.Flow.SceneRoles.RaiseHudReady();
            second.Activate();
            second.Flow.SceneRoles.RaiseHudReady();
            Assert.AreEqual(GameState.Initial, second.Flow.CurrentState, "the device without the turn waits");

            for (int frame = 0; frame < 2000; ++frame)
            {
                if (first.Flow.CurrentState == GameState.EventOver && second.Flow.CurrentState == GameState.EventOver &&
                    first.Relay.Pending == 0 && second.Relay.Pending == 0)
                    break;
                while (first.Relay.DeliverOne() || second.Relay.DeliverOne())
                {
                }
                first.Play(FrameSeconds);
                second.Play(FrameSeconds);
            }
            Assert.AreEqual(GameState.EventOver, first.Flow.CurrentState);
            Assert.AreEqual(GameState.EventOver, second.Flow.CurrentState);
            Assert.AreEqual(3, first.Flow.AttemptCount);
            Assert.AreEqual(3, second.Flow.AttemptCount);
            Assert.AreEqual(0, first.Session.NetworkTurn, "player one's device holds the turn at the end");
            Assert.AreEqual(1, second.Session.NetworkTurn);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, first.Session.CurrentPlayer);
            Assert.AreEqual(CurrentPlayerEnum.PlayerTwo, second.Session.CurrentPlayer);
        }

        [Test]
        public void ReadyHandshakeAdvancesOnlyTheDeviceWithTheTurn()
        {
            Device first = new Device(true);
            Device second = new Device(false);
            Device.Connect(first, second);
            first.Activate();
            first.Flow.SetGameState(GameState.EventOver);
            second.Activate();
            second.Flow.SetGameState(GameState.EventOver);

            second.Relay.OnPeerReady();
            Assert.IsTrue(second.Flow.PeerReady);
            second.Flow.LocalReady = true;
            second.Relay.OnPeerReady();
            Assert.AreEqual(GameState.EventOver, second.Flow.CurrentState, "without the turn");

            first.Activate();
            first.Flow.LocalReady = true;
            first.Relay.OnPeerReady();
            Assert.AreEqual(GameState.Welcome, first.Flow.CurrentState);
        }
    }
}

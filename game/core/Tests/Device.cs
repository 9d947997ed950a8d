// One of two devices in a test process: its own session, clock and flow, made current before
// it acts.
using Common.InGame;

namespace GameCoreTests
{
    public class Device
    {
        public readonly GameSession Session = new GameSession();
        public readonly TestClock Clock = new TestClock();
        public readonly RelayDouble Relay = new RelayDouble();
        public readonly PlainFlow Flow;

        public Device(bool holdsTurn)
        {
            Session.GameMode = GameModeEnum.TwoDevices;
            Session.CurrentEvent = EventEnum.Javelin;
            Session.NetworkTurn = holdsTurn ? 0 : 1;
            Relay.Activate = Activate;
            Activate();
            Flow = PlainFlow.Started(Relay);
            Relay.Flow = Flow;
        }

        public void Activate()
        {
            GameSession.UseForTests(Session);
            GameClock.Current = Clock;
        }

        public static void Connect(Device first, Device second)
        {
            first.Relay.Peer = second.Relay;
            second.Relay.Peer = first.Relay;
        }

        // One frame, then the player's (or the discipline controller's) move when it is this
        // device's to make.
        public void Play(double seconds)
        {
            Activate();
            Clock.Frame(seconds);
            if (!Flow.IsLocalTurn())
                return;
            if (Flow.CurrentState == GameState.InAction)
                Flow.AdvanceGameState();
            else
                Flow.RequestAdvance();
        }
    }
}

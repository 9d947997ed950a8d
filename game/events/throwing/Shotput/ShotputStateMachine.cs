// The shot put's relay between the two devices: the spin throws' relay on the shot put's channel,
// with the shot put controller's side. A peer's drop marks the early lift before the shot falls.
// Main thread only.
namespace ShotputEvent
{
    public class ShotputStateMachine : SpinThrowControllerRelay<PlayerStateEnum, ThrowOutcome>, IShotputRelay
    {
        public ShotputStateMachine() : base(ThrowOutcome.EarlyLift)
        {
        }

        public override PeerChannel Channel { get { return PeerChannel.Shotput; } }
        protected override string LogPrefix { get { return "Shot put peer: "; } }

        protected override ISpinThrowController<PlayerStateEnum, ThrowOutcome> LocateController()
        {
            return ShotputLocator.FindController();
        }

        protected override void HearPeer(bool hear)
        {
            if (hear)
                Peer.ShotputMessage += OnPeerMessage;
            else
                Peer.ShotputMessage -= OnPeerMessage;
        }
    }
}

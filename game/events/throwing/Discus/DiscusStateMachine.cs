// The discus's relay between the two devices: the spin throws' relay on the discus's channel, with
// the discus controller's side. Main thread only.
namespace DiscusEvent
{
    public class DiscusStateMachine : SpinThrowControllerRelay<PlayerStateEnum, ThrowOutcome>
    {
        public DiscusStateMachine() : base(ThrowOutcome.EarlyLift)
        {
        }

        public override PeerChannel Channel { get { return PeerChannel.Discus; } }
        protected override string LogPrefix { get { return "Discus peer: "; } }

        protected override ISpinThrowController<PlayerStateEnum, ThrowOutcome> LocateController()
        {
            return DiscusLocator.FindController();
        }

        protected override void HearPeer(bool hear)
        {
            if (hear)
                Peer.DiscusMessage += OnPeerMessage;
            else
                Peer.DiscusMessage -= OnPeerMessage;
        }
    }
}

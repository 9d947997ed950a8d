// The discus's relay between the two devices: the spin throws' relay on the discus's channel, with
// the discus controller's side. Main thread only.
namespace DiscusEvent
{
    public class DiscusStateMachine : SpinThrowStateMachine, ISpinThrowRelay<PlayerStateEnum>
    {
        public IDiscusController Controller { get; set; }
        public DiscusPerformanceModel Model { get; private set; }

        public override PeerChannel Channel { get { return PeerChannel.Discus; } }
        protected override string LogPrefix { get { return "Discus peer: "; } }

        public override void Start()
        {
            base.Start();
            Controller = DiscusLocator.FindController();
            Model = DiscusPerformanceModel.Instance;
        }

        protected override void HearPeer(bool hear)
        {
            if (hear)
                Peer.DiscusMessage += OnPeerMessage;
            else
                Peer.DiscusMessage -= OnPeerMessage;
        }

        public void SendPlayerState(PlayerStateEnum state)
        {
            SendPlayerStateName(state.ToString());
        }

        protected override int ControllerState { get { return (int)Controller.State; } }

        protected override void SetControllerState(string name)
        {
            Controller.SetState(Name<PlayerStateEnum>(name));
        }

        protected override void SetControllerDistance(float distance)
        {
            Controller.SetDistance(distance);
        }

        protected override void ReplayDrop(float power)
        {
            Controller.SetOutcome(ThrowOutcome.EarlyLift);
            Controller.Drop(power);
        }

        protected override void ReplayRelease(float angle, float power)
        {
            Controller.Release(angle, power);
        }
    }
}

// The shot put's relay between the two devices: the spin throws' relay on the shot put's channel,
// with the shot put controller's side. A peer's drop marks the early lift before the shot falls.
// Main thread only.
namespace ShotputEvent
{
    public class ShotputStateMachine : SpinThrowStateMachine, IShotputRelay
    {
        public IShotputController Controller { get; set; }

        public override PeerChannel Channel { get { return PeerChannel.Shotput; } }
        protected override string LogPrefix { get { return "Shot put peer: "; } }

        IShotputAttempt Attempt { get { return Controller as IShotputAttempt; } }

        public override void Start()
        {
            base.Start();
            Controller = ShotputLocator.FindController();
        }

        protected override void HearPeer(bool hear)
        {
            if (hear)
                Peer.ShotputMessage += OnPeerMessage;
            else
                Peer.ShotputMessage -= OnPeerMessage;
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
            if (Attempt != null)
                Attempt.SetDistance(distance);
        }

        protected override void ReplayDrop(float power)
        {
            Controller.SetOutcome(ThrowOutcome.EarlyLift);
            if (Attempt != null)
                Attempt.Drop(power);
        }

        protected override void ReplayRelease(float angle, float power)
        {
            if (Attempt != null)
                Attempt.Release(angle, power);
        }
    }
}

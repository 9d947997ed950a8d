// The discipline's athlete set-up over the running events' shared one: the turn's device moves
// over into the inner lane itself, and the peer also reports its stride. Main thread only.
using OrvikEngine;

namespace HurdlesEvent
{
    public class HurdlesAthleteSetup : RunningAthleteSetup<IHurdlesTrajectory, PlayerStateEnum>
    {
        // 0 running stride, 1 hurdle stride, as the peer reports it.
        internal int peerStride;
        // Written by the peer's messages.
        public float peerStridePhase;
        public float peerRunProgress;

        protected override IHurdlesTrajectory FindTrajectory() { return HurdlesLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.Hurdles; } }
        protected override RunningTraits Traits { get { return RunningTraits.Hurdles; } }
        protected override System.Type AnimationType { get { return typeof(HurdlesAthleteAnimation); } }

        protected override void PlaceLane(bool localTurn)
        {
            if (!localTurn)
                return;
            laneOffset = new Vector3(-2.0f, 0.0f, 0.0f);
            transform.position = transform.position + laneOffset;
        }

        public void SetPeerStride(int stride)
        {
            if (stride == peerStride)
                return;
            peerStride = stride;
            if (athlete != null)
                athlete.SwitchRunPhase(stride);
        }

        // The peer's own phase: the run cycle's, or the hurdle stride's progress.
        protected override bool TryRacePhase(out float phase)
        {
            phase = peerStride == 0 ? peerRunProgress * 12.0f : peerStridePhase;
            return peerStride == 0 || peerStride == 1;
        }
    }
}

// The discipline's athlete animation over the running events' shared one. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesAthleteAnimation : RunningAthleteAnimation<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.Hurdles; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HurdlesLocator.FindController(); }
        protected override IRemoteAthleteStates<PlayerStateEnum> FindAthleteSetup() { return HurdlesLocator.FindAthleteSetup(); }

        // The local athlete follows the controller's stride, the peer's the stride its messages report.
        protected override int CurrentStride()
        {
            if (IsRemote)
            {
                HurdlesAthleteSetup setup = HurdlesLocator.FindAthleteSetup();
                return setup != null ? setup.peerStride : 0;
            }
            IHurdlesController hurdles = Controller as IHurdlesController;
            return hurdles != null ? hurdles.GetStride() : 0;
        }
    }
}

// Stand-ins for the roles of a HurdlesEvent scene, in one object.
using HurdlesEvent;

namespace RunningEventTests
{
    public class HurdlesRoles : RunningRoles<PlayerStateEnum>, IHurdlesController, IHurdlesInput,
        IHurdlesAudio, IHurdlesTrajectory, IHurdlesCameraPath
    {
        public void Jump() { }
    }
}

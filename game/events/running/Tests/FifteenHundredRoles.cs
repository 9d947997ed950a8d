// Stand-ins for the roles of a FifteenHundredEvent scene, in one object.
using FifteenHundredEvent;

namespace RunningEventTests
{
    public class FifteenHundredRoles : RunningRoles<PlayerStateEnum>, IFifteenHundredController, IFifteenHundredInput,
        IFifteenHundredAudio, IFifteenHundredTrajectory, IFifteenHundredCameraPath
    {
    }
}

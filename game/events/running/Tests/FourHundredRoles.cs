// Stand-ins for the roles of a FourHundredEvent scene, in one object.
using FourHundredEvent;

namespace RunningEventTests
{
    public class FourHundredRoles : RunningRoles<PlayerStateEnum>, IFourHundredController, IFourHundredInput,
        IFourHundredAudio, IFourHundredTrajectory, IFourHundredCameraPath
    {
    }
}

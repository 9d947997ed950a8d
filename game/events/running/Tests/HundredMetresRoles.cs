// Stand-ins for the roles of a HundredMetresEvent scene, in one object.
using HundredMetresEvent;

namespace RunningEventTests
{
    public class HundredMetresRoles : RunningRoles<PlayerStateEnum>, IHundredMetresController, IHundredMetresInput,
        IHundredMetresAudio, IHundredMetresTrajectory, IHundredMetresCameraPath
    {
    }
}

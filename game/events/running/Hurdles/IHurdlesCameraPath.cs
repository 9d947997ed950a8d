// A spline path of the scene as the trajectory and the cameras use it. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesCameraPath : IRunningCameraPath
    {
    }
}

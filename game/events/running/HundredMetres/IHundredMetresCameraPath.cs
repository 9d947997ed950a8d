// A spline path of the scene as the trajectory and the cameras use it. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresCameraPath : IRunningCameraPath
    {
    }
}

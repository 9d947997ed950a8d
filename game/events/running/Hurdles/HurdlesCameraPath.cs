// The flythrough and race camera path of the scene; its nodes are scene data. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesCameraPath : RunningCameraPath, IHurdlesCameraPath
    {
    }
}

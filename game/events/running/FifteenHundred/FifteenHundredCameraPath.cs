// The flythrough and race camera path of the scene; its nodes are scene data. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredCameraPath : RunningCameraPath, IFifteenHundredCameraPath
    {
    }
}

// A curve of the high jump scene: the run-up, flight, landing and flythrough curves.
// Main thread only.
namespace HighjumpEvent
{
    public class HighjumpCameraPath : JumpCameraPath
    {
    }
}

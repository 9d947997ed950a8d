// A camera flythrough as the flythrough manager drives it: reset to its path's start, halted
// while `finished` is set, moving the camera that is its transform. Main thread only.
using OrvikEngine;

public interface IFlythroughController
{
    void ResetToStart();
    // Stops the camera where it is while true.
    bool finished { get; set; }
    Transform transform { get; }
}

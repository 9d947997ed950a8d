// A movable piece of a jump bar that is put back between attempts: its pose at the scene's start,
// and a reset pose taken when the height is confirmed. Main thread only.
public interface IBarPart
{
    // Back to the scene's start pose, which becomes the reset pose.
    void RestoreInitialPose();
    void ResetPose();
    // The current pose becomes the reset pose.
    void CapturePose();
}

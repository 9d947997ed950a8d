// The bar of the jumping events with a crossbar: its height, the crossbar's pose and whether it
// fell, as the controller, the flow and the peer relay use them. Main thread only.
using OrvikEngine;

public interface IJumpBar
{
    // The crossbar fell off its supports in this attempt.
    bool IsKnocked();
    // Metres.
    float Height { get; }
    // The crossbar's body stops taking part in physics.
    void Freeze();
    void MoveBar(bool up, int steps);
    // Moves the bar to the target in whole steps.
    void SetHeight(float target);
    void SetPose(Vector3 position, Quaternion rotation);
    // The athlete touched the crossbar in this attempt.
    bool IsMoving { get; }
    void SetMoving(bool moving);
    Vector3 Position();
    Quaternion Rotation();
}

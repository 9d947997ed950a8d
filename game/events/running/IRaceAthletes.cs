// Where a race controller's athletes come from and go: spawned under the controller by name, and
// removed by name. Main thread only.
using OrvikEngine;

public interface IRaceAthletes<TState> where TState : struct
{
    // The athlete's animation, or null when no athlete could be made. cameraTarget becomes the
    // athlete's camera-target marker; without one it keeps its value.
    IRunnerAnimation<TState> Spawn(string name, PlayerProfile profile, Transform parent, Quaternion localRotation,
                                   ref Transform cameraTarget);
    // A name no object has does nothing.
    void Destroy(string name);
}

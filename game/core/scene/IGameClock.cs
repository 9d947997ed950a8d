// Where the game's timed routines run: the engine's coroutines, or a test's simulated frames.
// Main thread only.
using System.Collections;

public interface IGameClock
{
    // Runs the routine on the owner up to its first wait, then resumes it after each wait.
    void StartRoutine(OrvikEngine.MonoBehaviour owner, IEnumerator routine);
    // A wait object for the given seconds of game time.
    object WaitSeconds(float seconds);
    // A wait object that ends after the next fixed (physics) step.
    object WaitFixedStep();
}

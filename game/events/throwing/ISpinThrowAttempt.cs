// A spin throw's attempt as the shared camera sees it: the athlete's state by number, where the
// release happens, and what to look at.
using OrvikEngine;

public interface ISpinThrowAttempt
{
    int StateNumber { get; }
    Transform MarkerTransform { get; }
    // The thrown implement while there is one, else the one in the hand.
    Transform FocusTransform { get; }
    Vector3 ReleasePosition { get; }
    bool Thrown { get; }
}

// The scene's flythrough manager as the event cameras see it: the transform of the running
// flythrough (none outside the states that have one) and its change. Main thread only.
using System;
using OrvikEngine;

public interface IFlythroughManager
{
    // Raised with the new flythrough's transform, or null when none runs.
    event Action<Transform> ActiveCameraChanged;
    Transform ActiveCamera { get; }
}

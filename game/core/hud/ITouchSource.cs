// Where the game's input managers read touches and the time: the engine's input, or a test's
// scripted frames. Main thread only.
public interface ITouchSource
{
    // Touches reported in this frame, ended and cancelled ones included.
    int TouchCount { get; }
    // The touch at the index of this frame's list (ascending finger IDs).
    TouchSample GetTouch(int index);
    // The whole list of this frame, a new array on every call.
    TouchSample[] GetTouches();
    // Game seconds since the start, taken at the start of the frame.
    float Time { get; }
}

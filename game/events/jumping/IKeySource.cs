// Where the jumping events read the keyboard: the engine's input, or a test's scripted keys.
// Main thread only.
public interface IKeySource
{
    // Some key went down in this frame.
    bool AnyKeyDown { get; }
    // The named key is held.
    bool IsHeld(string key);
}

// The key source over the engine's input. Main thread only.
using OrvikEngine;

public class EngineKeySource : IKeySource
{
    public bool AnyKeyDown { get { return Input.anyKeyDown; } }

    public bool IsHeld(string key)
    {
        return Input.GetKeyByName(key);
    }
}

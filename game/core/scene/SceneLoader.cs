// The game's one way to change scenes: a background load of the named scene
// (OrvikEngine.Application.LoadLevelAsync; the returned operation is not used). Tests replace
// the call to record the loads. Main thread only.
using System;
using OrvikEngine;

public static class SceneLoader
{
    // Runs instead of the engine's load while set.
    internal static Action<string> Override;

    public static void LoadLevelAsync(string sceneName)
    {
        if (Override != null)
            Override(sceneName);
        else
            Application.LoadLevelAsync(sceneName);
    }
}

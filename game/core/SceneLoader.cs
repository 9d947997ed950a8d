// The game's one way to change scenes: a background load of the named scene
// (OrvikEngine.Application.LoadLevelAsync). Tests replace the call to record the loads.
// Main thread only.
using System;

public static class SceneLoader
{
    static Action<string> s_EngineLoad;
    static bool s_Bound;

    // Runs instead of the engine's load while set.
    internal static Action<string> Override;

    public static void LoadLevelAsync(string sceneName)
    {
        if (Override != null)
        {
            Override(sceneName);
            return;
        }
        if (!s_Bound)
        {
            s_Bound = true;
            BindEngineLoad();
        }
        if (s_EngineLoad != null)
            s_EngineLoad(sceneName);
        else
            GameLog.Print("Game: cannot load scene " + sceneName + ": the engine has no background loads");
    }

    static void BindEngineLoad()
    {
        // The returned operation is not used.
        System.Reflection.MethodInfo load = EngineCalls.FindStatic("Application", "LoadLevelAsync", typeof(string));
        if (load != null)
            s_EngineLoad = name => load.Invoke(null, new object[] { name });
    }
}

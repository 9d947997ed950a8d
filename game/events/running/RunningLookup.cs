// Finds a running scene's component by the interface it offers: the first loaded active object
// of that type, or null. Main thread only; nothing is cached.
public static class RunningLookup
{
    public static T Find<T>() where T : class
    {
        object[] found = SceneLocator.Scene.FindObjectsOfType(typeof(T));
        return found.Length > 0 ? found[0] as T : null;
    }
}

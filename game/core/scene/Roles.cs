// Finds a scene's role by the tag of the object that carries it: that object's component of the
// role's type (class or interface), or null when there is no such object or component. Nothing
// is cached: every call looks again. The locators of the game core and of every discipline find
// their roles here. Main thread only.
public static class Roles
{
    public static T Find<T>(string tag) where T : class
    {
        return SceneLocator.Scene.FindComponentWithTag(tag, typeof(T)) as T;
    }
}

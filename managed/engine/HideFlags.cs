// Flags that keep an object out of sight: 4 also keeps it out of the finds of scene objects and
// assets (only a find of all objects returns it).
namespace OrvikEngine
{
    public enum HideFlags
    {
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSave = 4,
        NotEditable = 8,
        HideAndDontSave = 13,
    }
}

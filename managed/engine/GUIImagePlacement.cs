// Where a GUI style puts a content's image relative to its text.

namespace OrvikEngine
{
    public enum GUIImagePlacement
    {
        ImageBeforeText = 0,
        ImageOverText = 1,
        ImageAlone = 2,
        TextAlone = 3,
    }
}

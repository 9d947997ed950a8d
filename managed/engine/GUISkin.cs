// A set of GUI styles and settings that controls take their default looks from.

namespace OrvikEngine
{
    public sealed class GUISkin : ScriptableObject
    {
        // Makes this skin the one controls draw with.
        internal void MakeCurrent()
        {
        }
    }
}

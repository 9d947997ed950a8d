// How a GUI control looks.

namespace OrvikEngine
{
    public sealed class GUIStyle
    {
    }
}

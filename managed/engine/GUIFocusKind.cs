// How a control takes part in keyboard focus, given with every control-ID request.

namespace OrvikEngine
{
    public enum GUIFocusKind
    {
        Clickable = 0,
        TabStop = 1,
        Container = 2,
    }
}

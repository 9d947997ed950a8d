// Whether a GUI style's text may run past the control's rectangle.

namespace OrvikEngine
{
    public enum GUITextClipMode
    {
        OverflowText = 0,
        ClipText = 1,
    }
}

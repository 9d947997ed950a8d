// The GUI controls and window records the automatic layout hands its results to: the background
// box of a styled row or column, the clipping group of a screen area, and the rect of an in-game
// window.

namespace OrvikEngine
{
    internal static class GUIFlowControls
    {
        internal static void Box(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUI.Box(position, content, style);
        }

        internal static void BeginGroup(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUI.BeginGroup(position, content, style);
        }

        internal static void EndGroup()
        {
            GUI.EndGroup();
        }

        // The rect of the in-game window windowId; false when there is no such window.
        internal static bool TryGetWindowRect(int windowId, out Rect rect)
        {
            GUIWindowRecord window = GUIWindowTable.current.windows[windowId] as GUIWindowRecord;
            rect = window != null ? window.rect : new Rect(0, 0, 0, 0);
            return window != null;
        }

        // Gives the window the rect its layout fitted and marks it moved, so that the next
        // declaration of the window returns that rect.
        internal static void SetFittedWindowRect(int windowId, Rect rect)
        {
            GUIWindowRecord window = GUIWindowTable.current.windows[windowId] as GUIWindowRecord;
            if (window == null)
                return;
            window.rect = rect;
            window.movedByDrag = true;
        }
    }
}

// Where a window drag started: the pointer's offset from the window's corner and the window's
// rect at the press. Kept in a table of its own keyed by the drag area's control ID, so that it
// never takes the place of another control's state.
using System.Collections.Generic;

namespace OrvikEngine
{
    public sealed class GUIWindowDragState
    {
        public Vector2 dragStartOffset;
        public Rect dragStartRect;

        static readonly Dictionary<int, GUIWindowDragState> s_States = new Dictionary<int, GUIWindowDragState>();

        // The drag area's state, made on first request and kept for the whole run.
        internal static GUIWindowDragState For(int controlId)
        {
            GUIWindowDragState state;
            if (!s_States.TryGetValue(controlId, out state))
            {
                state = new GUIWindowDragState();
                s_States[controlId] = state;
            }
            return state;
        }
    }
}

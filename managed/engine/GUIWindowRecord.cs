// One in-game window: what its last declaration gave (frame style, title, function, the GUI state
// of the moment) and what the window code keeps across passes (depth, dragged rect). Records sort
// by depth, front first. Main thread only.
using System;

namespace OrvikEngine
{
    public sealed class GUIWindowRecord : IComparable
    {
        public GUIStyle style;
        public GUIControlContent title = new GUIControlContent();
        public GUIWindowFunction windowFunction;
        public GUISkin skin;
        public Rect rect;
        public int depth;
        public int windowId;
        public bool usedThisFrame;
        public bool movedByDrag;
        public bool fixedSize;
        public Color tintColor;
        public Color backgroundTint;
        public Color contentTint;
        public Matrix4x4 matrix;
        public int hintHash;
        public bool enabled;

        // The record whose window function is running.
        public static GUIWindowRecord runningWindow;

        const string kHintPrefix = "GUIWindow";

        // A new window goes behind the windows of the current table.
        public GUIWindowRecord(int id)
        {
            windowId = id;
            hintHash = (kHintPrefix + id).GetHashCode();
            depth = GUIWindowTable.current.windows.Count;
        }

        public int CompareTo(object other)
        {
            return depth - ((GUIWindowRecord)other).depth;
        }

        // The GUI state the window was declared in.
        public void ApplyState()
        {
            GUI.SetColor(tintColor);
            GUI.SetBackgroundColor(backgroundTint);
            GUI.SetContentColor(contentTint);
            GUI.SetMatrix(matrix);
            GUI.SetSkin(skin);
            GUI.SetEnabled(enabled);
        }

        // Runs the window function inside the window's clip rect. Every window owns one control ID
        // ahead of its contents, so IDs stay put whichever window runs.
        public void Run()
        {
            GUIUtility.GetControlID(hintHash, GUIFocusKind.Container);
            runningWindow = this;
            GUIClip.Push(rect);
            try
            {
                // Inside a window without focus no control shows the keyboard-focus look.
                GUIStyle.showKeyboardFocus = GUI.focusedWindowId == windowId;
                windowFunction(windowId);
            }
            finally
            {
                GUIStyle.showKeyboardFocus = true;
                Event current = Event.currentEvent;
                GUIClip.Pop(current, (int)(current != null ? current.kind : EventType.Ignored));
                runningWindow = null;
            }
        }
    }
}

// Helpers of the immediate-mode GUI.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUIUtility
    {
        static int s_KeyboardControl;
        static int s_CapturedControl;

        // The control that owns the pointer between press and release; 0 for none.
        public static int capturedControl
        {
            get { return s_CapturedControl; }
            set { s_CapturedControl = value; }
        }

        // The control that receives key events; 0 for none.
        public static int keyboardFocusControl
        {
            get { return s_KeyboardControl; }
            set { s_KeyboardControl = value; }
        }

        // The control that has the keyboard focus, kept for the engine's GUI router.
        static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        static void Internal_SetKeyboardControl(int control)
        {
            s_KeyboardControl = control;
        }

        // A built-in skin by index (0..2); null for any other index and for an empty entry.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_LoadSkin(int skinIndex, System.Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ExitGUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        // The in-game windows' IDList (typed loosely: hosts may run without that class).
        internal static extern object GetInGameWindowsIDList();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string get_systemCopyBuffer();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_systemCopyBuffer(string value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetHasKeyboardControl(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardDirection(int direction);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetKeyboardDirection();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool CurrentScriptHasKeyboardFocus();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetMouseUsed();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetMouseUsed(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardScriptInstanceID(int instanceID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool get_textFieldInput();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_textFieldInput(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string get_compositionString();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_get_textFieldCursorPos(out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_set_textFieldCursorPos(ref Vector2 position);
    }
}

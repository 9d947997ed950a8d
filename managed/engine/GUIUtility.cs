// Helpers of the immediate-mode GUI.

namespace OrvikEngine
{
    public class GUIUtility
    {
        static int s_KeyboardControl;

        // The control that has the keyboard focus, kept for the engine's GUI router.
        static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        static void Internal_SetKeyboardControl(int control)
        {
            s_KeyboardControl = control;
        }
    }
}

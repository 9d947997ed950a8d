// Settings of the immediate-mode GUI.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class GUISettings
    {
        // Cursor flashes per second.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashSpeed();
    }
}

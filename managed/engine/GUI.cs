// The immediate-mode GUI's engine state: depth, tints, the enabled flag and its materials.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUI
    {
        static bool s_Enabled = true;

        // Whether controls react to input; passes still run while it is false.
        public static bool GetEnabled()
        {
            return s_Enabled;
        }

        public static void SetEnabled(bool value)
        {
            s_Enabled = value;
            Internal_SetEnabled(value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int get_depth();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_depth(int depth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SetEnabled(bool enabled);

        // GUI colour, background colour, content colour.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_UpdateColors(ref Color color, ref Color backgroundColor,
                                                                        ref Color contentColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Material get_blitMaterial();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Material get_blendMaterial();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool get_usePageScrollbars();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();
    }
}

// The immediate-mode GUI's engine state: depth, tints, the enabled flag and its materials.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUI
    {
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

// The engine's GUI clip stack and GUI matrix. Calls that take an event rewrite its mouse data in
// the local space of the innermost clip; struct results come back through out parameters.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    internal sealed class GUIClip
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Begin(Event e, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void End(int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void EndThroughException();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Push(Event e, int type, ref Rect screenRect, ref Vector2 scrollOffset,
                                                       ref Vector2 renderOffset, bool resetOffset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Pop(Event e, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Reapply(Event e, int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_SetMatrix(Event e, int type, ref Matrix4x4 matrix);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void GetMatrix(out Matrix4x4 matrix);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool get_enabled();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_enabled(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void get_visibleRect(out Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void get_topmostRect(out Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_SetGUIClipRect(ref Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_GetAbsoluteMousePosition(out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_SetAbsoluteMousePosition(ref Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_SetAbsoluteGUIScroll(ref Vector2 scroll);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Clip_Rect(ref Rect rect, out Rect result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 point, out Vector2 result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Unclip_Rect(ref Rect rect, out Rect result);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 point, out Vector2 result);
    }
}

// The engine's GUI clip stack and GUI matrix. Calls that take an event rewrite its mouse data in
// the local space of the innermost clip; struct results come back through out parameters.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    internal sealed class GUIClip
    {
        // A clip rectangle in the current event's space, with no scroll or render offset.
        internal static void Push(Rect screenRect)
        {
            Push(screenRect, new Vector2(0, 0));
        }

        internal static void Push(Rect screenRect, Vector2 scrollOffset)
        {
            Event current = Event.currentEvent;
            Push(current, current != null ? current.kind : EventType.Ignored, screenRect, scrollOffset, new Vector2(0, 0),
                 false);
        }

        internal static void Push(Event e, EventType kind, Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset,
                                  bool resetOffset)
        {
            INTERNAL_CALL_Push(e, (int)kind, ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        internal static Vector2 Unclip(Vector2 point)
        {
            Vector2 result;
            INTERNAL_CALL_Unclip_Vector2(ref point, out result);
            return result;
        }

        internal static Rect Unclip(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Unclip_Rect(ref rect, out result);
            return result;
        }

        internal static Vector2 Clip(Vector2 point)
        {
            Vector2 result;
            INTERNAL_CALL_Clip_Vector2(ref point, out result);
            return result;
        }

        internal static Rect Clip(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Clip_Rect(ref rect, out result);
            return result;
        }

        internal static void SetMatrix(Event e, EventType kind, Matrix4x4 matrix)
        {
            INTERNAL_CALL_SetMatrix(e, (int)kind, ref matrix);
        }

        internal static void SetGUIClipRect(Rect rect)
        {
            INTERNAL_CALL_SetGUIClipRect(ref rect);
        }

        internal static void SetAbsoluteMousePosition(Vector2 position)
        {
            INTERNAL_CALL_SetAbsoluteMousePosition(ref position);
        }

        internal static void SetAbsoluteGUIScroll(Vector2 scroll)
        {
            INTERNAL_CALL_SetAbsoluteGUIScroll(ref scroll);
        }

        internal static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 position;
            INTERNAL_GetAbsoluteMousePosition(out position);
            return position;
        }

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

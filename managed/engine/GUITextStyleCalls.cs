// The few style calls the text field editor needs: cursor queries, measuring, padding, the two
// offsets and the selection and cursor drawing, over the style's native record. Kept in one place
// so the editor reaches the style through this narrow seam only.
using System;

namespace OrvikEngine
{
    internal static class GUITextStyleCalls
    {
        static GUIStyle s_EmptyStyle;

        // The style a new editor starts with until its text field gives it one.
        internal static GUIStyle EmptyStyle
        {
            get
            {
                if (s_EmptyStyle == null)
                    s_EmptyStyle = new GUIStyle();
                return s_EmptyStyle;
            }
        }

        // Copies the managed fields into the native record, making the record first if need be.
        internal static void Apply(GUIStyle style)
        {
            if (style.m_Ptr == IntPtr.Zero)
                style.Init();
            style.Internal_ApplyToCache();
        }

        static IntPtr Record(GUIStyle style)
        {
            if (style.m_Ptr == IntPtr.Zero)
                Apply(style);
            return style.m_Ptr;
        }

        internal static Vector2 CursorPixelPosition(GUIStyle style, Rect position, GUIControlContent content, int index)
        {
            Apply(style);
            Vector2 result;
            GUIStyle.INTERNAL_CALL_Internal_GetCursorPixelPosition(style.m_Ptr, ref position, content.text,
                                                                   content.image, index, out result);
            return result;
        }

        internal static int CursorStringIndex(GUIStyle style, Rect position, GUIControlContent content, Vector2 point)
        {
            Apply(style);
            return GUIStyle.INTERNAL_CALL_Internal_GetCursorStringIndex(style.m_Ptr, ref position, content.text,
                                                                       content.image, ref point);
        }

        internal static float LineHeight(GUIStyle style)
        {
            return Mathf.Round(GUIStyle.Internal_GetLineHeight(Record(style)));
        }

        internal static Vector2 ContentSize(GUIStyle style, GUIControlContent content)
        {
            Vector2 result;
            GUIStyle.Internal_CalcSize(Record(style), content.text, content.image, out result);
            return result;
        }

        // Left, right, top, bottom.
        internal static void Padding(GUIStyle style, out int left, out int right, out int top, out int bottom)
        {
            GUIEdgeInsets padding = style.paddingInsets;
            left = padding.left;
            right = padding.right;
            top = padding.top;
            bottom = padding.bottom;
        }

        internal static void SetOffsets(GUIStyle style, Vector2 contentOffset, Vector2 clipOffset)
        {
            style.contentShift = contentOffset;
            style.textScroll = clipOffset;
        }

        // The text with its selection, or with a composition underlined from first to last.
        internal static void DrawWithTextSelection(GUIStyle style, Rect position, GUIControlContent content,
                                                   int controlId, int first, int last, bool composition)
        {
            Event current = Event.currentEvent;
            GUIStyle.Internal_DrawWithTextSelectionArguments arguments;
            arguments.target = Record(style);
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.position = position;
            arguments.firstPos = first;
            arguments.lastPos = last;
            arguments.cursorColor = CursorColor();
            arguments.selectionColor = kSelectionColor;
            bool hover = current != null && position.Contains(current.pointerPosition);
            GUIStyle.Internal_DrawWithTextSelection(ref arguments, hover, controlId == GUIUtility.capturedControl, false,
                                                    controlId == GUIUtility.keyboardFocusControl, composition);
        }

        // The caret alone at one index; only while painting.
        internal static void DrawCursor(GUIStyle style, Rect position, GUIControlContent content, int controlId, int index)
        {
            Event current = Event.currentEvent;
            if (current == null || current.kind != EventType.Paint)
                return;
            Apply(style);
            Color color = CursorColor();
            GUIStyle.INTERNAL_CALL_Internal_DrawCursor(style.m_Ptr, ref position, content.text, content.image, index,
                                                       ref color);
        }

        static readonly Color kCursorColor = new Color(1, 1, 1, 1);
        static readonly Color kSelectionColor = new Color(0.5f, 0.5f, 1, 1);

        // Transparent during the second half of each flash period; a period of 0 never flashes.
        static Color CursorColor()
        {
            double period = GUISettings.Internal_GetCursorFlashSpeed();
            if (period == 0)
                return kCursorColor;
            double t = (double)Time.realtimeSinceStartup - GUIStyle.Internal_GetCursorFlashOffset();
            double phase = (t % period) / period;
            return phase < 0.5 ? kCursorColor : new Color(0, 0, 0, 0);
        }
    }
}

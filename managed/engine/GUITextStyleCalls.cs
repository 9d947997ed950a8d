// The few style calls the text field editor needs: cursor queries, measuring, padding, the two
// offsets and the selection and cursor drawing. Kept in one place so the editor reaches the style
// through this narrow seam only.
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

        // Copies the style's fields into its native record.
        internal static void Apply(GUIStyle style)
        {
            style.Apply();
        }

        internal static Vector2 CursorPixelPosition(GUIStyle style, Rect position, GUIControlContent content, int index)
        {
            return style.CursorPixelPosition(position, content, index);
        }

        internal static int CursorStringIndex(GUIStyle style, Rect position, GUIControlContent content, Vector2 point)
        {
            return style.CursorStringIndex(position, content, point);
        }

        internal static float LineHeight(GUIStyle style)
        {
            return style.lineHeight;
        }

        internal static Vector2 ContentSize(GUIStyle style, GUIControlContent content)
        {
            return style.ContentSize(content);
        }

        // Left, right, top, bottom; zeros without padding.
        internal static void Padding(GUIStyle style, out int left, out int right, out int top, out int bottom)
        {
            GUIEdgeInsets padding = style.paddingInsets;
            left = padding != null ? padding.left : 0;
            right = padding != null ? padding.right : 0;
            top = padding != null ? padding.top : 0;
            bottom = padding != null ? padding.bottom : 0;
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
            style.DrawWithTextSelection(position, content, controlId, first, last, composition);
        }

        // The caret alone at one index; only while painting.
        internal static void DrawCursor(GUIStyle style, Rect position, GUIControlContent content, int controlId, int index)
        {
            style.DrawCursor(position, content, controlId, index);
        }
    }
}

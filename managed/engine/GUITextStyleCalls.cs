// The few style calls the text field editor needs (cursor queries, measuring, padding, the two
// offsets, selection and cursor drawing), kept in one place so the editor reaches the style
// through this narrow seam only.

namespace OrvikEngine
{
    internal static class GUITextStyleCalls
    {
        // The style a new editor starts with until its text field gives it one.
        internal static GUIStyle EmptyStyle { get { return GUIStyle.emptyStyle; } }

        internal static Vector2 CursorPixelPosition(GUIStyle style, Rect position, GUIControlContent content, int index)
        {
            return style.CursorPixelPosition(position, content, index);
        }

        internal static int CursorStringIndex(GUIStyle style, Rect position, GUIControlContent content, Vector2 point)
        {
            return style.CursorStringIndex(position, content, point);
        }

        internal static float LineHeight(GUIStyle style) { return style.lineHeight; }

        internal static Vector2 ContentSize(GUIStyle style, GUIControlContent content)
        {
            return style.ContentSize(content);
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
            style.DrawWithTextSelection(position, content, controlId, first, last, composition);
        }

        // The caret alone at one index; only while painting.
        internal static void DrawCursor(GUIStyle style, Rect position, GUIControlContent content, int controlId, int index)
        {
            style.DrawCursor(position, content, controlId, index);
        }
    }
}

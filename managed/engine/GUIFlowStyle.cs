// The style values the automatic layout reads (margins, padding, fixed sizes, stretch flags) and
// its measuring calls, in one place. A style never lacks its insets objects here: a missing one
// reads as zeros.

namespace OrvikEngine
{
    internal static class GUIFlowStyle
    {
        static readonly GUIEdgeInsets s_NoInsets = new GUIEdgeInsets();

        // The shared style that stands for "no style": no frame, no insets, stretches in width.
        internal static GUIStyle Empty
        {
            get { return GUIStyle.emptyStyle; }
        }

        // A style with the defaults of a new style and its own native record for measuring.
        internal static GUIStyle NewStyle()
        {
            return new GUIStyle();
        }

        internal static GUIEdgeInsets Margin(GUIStyle style)
        {
            return style.marginInsets ?? s_NoInsets;
        }

        internal static GUIEdgeInsets Padding(GUIStyle style)
        {
            return style.paddingInsets ?? s_NoInsets;
        }

        internal static float FixedWidth(GUIStyle style) { return style.forcedWidth; }
        internal static float FixedHeight(GUIStyle style) { return style.forcedHeight; }
        internal static bool StretchWidth(GUIStyle style) { return style.growWidth; }
        internal static bool StretchHeight(GUIStyle style) { return style.growHeight; }
        internal static void SetStretchWidth(GUIStyle style, bool value) { style.growWidth = value; }
        internal static string Name(GUIStyle style) { return style.styleName; }

        // Word-wrapped text without a fixed height: the height follows the width placed.
        internal static bool HeightFollowsWidth(GUIStyle style)
        {
            return style.HeightFollowsWidth;
        }

        internal static Vector2 ContentSize(GUIStyle style, GUIControlContent content)
        {
            return style.ContentSize(content);
        }

        internal static float ContentHeight(GUIStyle style, GUIControlContent content, float width)
        {
            return style.ContentHeight(content, width);
        }

        internal static void ContentWidthRange(GUIStyle style, GUIControlContent content, out float minWidth,
                                               out float maxWidth)
        {
            style.ContentWidthRange(content, out minWidth, out maxWidth);
        }
    }
}

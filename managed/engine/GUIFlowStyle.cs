// The style values the automatic layout reads (margins, padding, fixed sizes, stretch flags) and
// its measuring calls, in one place. A style never lacks its insets objects here: a missing one
// reads as zeros.

namespace OrvikEngine
{
    internal static class GUIFlowStyle
    {
        static readonly RectOffset s_NoInsets = new RectOffset();
        static GUIStyle s_Empty;

        // The shared style that stands for "no style": no frame, no insets, stretches in width.
        internal static GUIStyle Empty
        {
            get
            {
                if (s_Empty == null)
                    s_Empty = NewStyle();
                return s_Empty;
            }
        }

        // A style with the defaults of a new style and its own native record for measuring.
        internal static GUIStyle NewStyle()
        {
            GUIStyle style = new GUIStyle();
            style.m_Name = "";
            style.m_Border = new RectOffset();
            style.m_Padding = new RectOffset();
            style.m_Margin = new RectOffset();
            style.m_Overflow = new RectOffset();
            style.m_TextClipping = 1;
            style.m_StretchWidth = true;
            style.Init();
            style.Internal_ApplyToCache();
            return style;
        }

        internal static RectOffset Margin(GUIStyle style)
        {
            return style.m_Margin ?? s_NoInsets;
        }

        internal static RectOffset Padding(GUIStyle style)
        {
            return style.m_Padding ?? s_NoInsets;
        }

        internal static float FixedWidth(GUIStyle style) { return style.m_FixedWidth; }
        internal static float FixedHeight(GUIStyle style) { return style.m_FixedHeight; }
        internal static bool StretchWidth(GUIStyle style) { return style.m_StretchWidth; }
        internal static bool StretchHeight(GUIStyle style) { return style.m_StretchHeight; }
        internal static void SetStretchWidth(GUIStyle style, bool value) { style.m_StretchWidth = value; }
        internal static string Name(GUIStyle style) { return style.m_Name; }

        // Word-wrapped text without a fixed height: the height follows the width placed.
        internal static bool HeightFollowsWidth(GUIStyle style)
        {
            return style.m_FixedHeight == 0f && style.m_WordWrap && style.m_ImagePosition != 2;
        }

        internal static Vector2 ContentSize(GUIStyle style, GUIControlContent content)
        {
            Vector2 size;
            GUIStyle.Internal_CalcSize(style.m_Ptr, content.text, content.image, out size);
            return size;
        }

        internal static float ContentHeight(GUIStyle style, GUIControlContent content, float width)
        {
            return GUIStyle.Internal_CalcHeight(style.m_Ptr, content.text, content.image, width);
        }

        internal static void ContentWidthRange(GUIStyle style, GUIControlContent content, out float minWidth,
                                               out float maxWidth)
        {
            minWidth = 0f;
            maxWidth = 0f;
            GUIStyle.Internal_CalcMinMaxWidth(style.m_Ptr, content.text, content.image, out minWidth, out maxWidth);
        }
    }
}

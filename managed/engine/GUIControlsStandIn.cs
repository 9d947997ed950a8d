// Temporary: the style, skin, focus and GUI-state members the controls use, over today's style
// record, until the reshaped styles and the focus work are merged. Removed by that merge.
using System;

namespace OrvikEngine
{
    internal static class GUIControlsStandIn
    {
        internal static readonly int BoxHint = "Box".GetHashCode();
        internal static readonly int ButtonHint = "Button".GetHashCode();
        internal static readonly int HoldButtonHint = "HoldButton".GetHashCode();
        internal static readonly int ToggleHint = "Toggle".GetHashCode();
        internal static readonly int GridHint = "Grid".GetHashCode();
        internal static readonly int SliderHint = "Slider".GetHashCode();
        internal static readonly int GroupHint = "Group".GetHashCode();

        internal static float s_ScrollStepSize = 10.0f;
        internal static int s_HeldArrowScrollbarId;
        internal static double s_NextPageStepTime;
        internal static int s_PageStepDirection;

        static GUIStyle s_SkinStyle;

        internal static GUIStyle emptyStyle
        {
            get { return GUIFlowStyle.Empty; }
        }

        // Every default style until skins carry styles.
        internal static GUIStyle SkinStyle(GUISkin skin)
        {
            if (s_SkinStyle == null)
                s_SkinStyle = NewStyle();
            return s_SkinStyle;
        }

        internal static GUIStyle FindStyle(GUISkin skin, string name)
        {
            return null;
        }

        internal static GUIStyle GetStyle(GUISkin skin, string name)
        {
            return SkinStyle(skin);
        }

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

        internal static float ForcedWidth(GUIStyle style) { return style.m_FixedWidth; }
        internal static float ForcedHeight(GUIStyle style) { return style.m_FixedHeight; }
        internal static string StyleName(GUIStyle style) { return style.m_Name; }
        internal static int PaddingLeft(GUIStyle style) { return style.m_Padding != null ? style.m_Padding.m_Left : 0; }
        internal static int PaddingRight(GUIStyle style) { return style.m_Padding != null ? style.m_Padding.m_Right : 0; }
        internal static int PaddingTop(GUIStyle style) { return style.m_Padding != null ? style.m_Padding.m_Top : 0; }
        internal static int PaddingBottom(GUIStyle style) { return style.m_Padding != null ? style.m_Padding.m_Bottom : 0; }
        internal static int MarginLeft(GUIStyle style) { return style.m_Margin != null ? style.m_Margin.m_Left : 0; }
        internal static int MarginRight(GUIStyle style) { return style.m_Margin != null ? style.m_Margin.m_Right : 0; }
        internal static int MarginTop(GUIStyle style) { return style.m_Margin != null ? style.m_Margin.m_Top : 0; }
        internal static int MarginBottom(GUIStyle style) { return style.m_Margin != null ? style.m_Margin.m_Bottom : 0; }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, bool hover, bool active,
                                  bool on, bool keyboardFocus)
        {
            GUIStyle.Internal_DrawArguments arguments;
            arguments.text = content.text;
            arguments.image = content.image;
            arguments.target = style.m_Ptr;
            arguments.position = position;
            GUIStyle.Internal_Draw(ref arguments, hover, active, on, keyboardFocus);
        }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, int controlID, bool on)
        {
            Event e = Event.currentEvent;
            bool inside = e != null && position.Contains(e.pointerPosition);
            bool reachable = inside && GUIClip.get_enabled();
            int captured = GUIUtility.capturedControl;
            bool hover = reachable && (controlID == captured || captured == 0);
            if (reachable)
                GUIUtility.SetMouseUsed(true);
            bool active = controlID == captured && GUI.GetEnabled() && inside;
            bool keyboardFocus = controlID == GUIUtility.keyboardFocusControl && GUI.GetEnabled();
            Draw(style, position, content, hover, active, on, keyboardFocus);
        }

        internal static bool pointerConsumed
        {
            get { return GUIUtility.GetMouseUsed(); }
            set { GUIUtility.SetMouseUsed(value); }
        }

        internal static Vector2 GUIToScreen(Vector2 point)
        {
            return GUIClip.Unclip(point);
        }

        internal static GUIControlContent[] FromTexts(string[] texts)
        {
            GUIControlContent[] contents = new GUIControlContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIControlContent(texts[i]);
            return contents;
        }

        internal static GUIControlContent[] FromImages(Texture[] images)
        {
            GUIControlContent[] contents = new GUIControlContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIControlContent(images[i]);
            return contents;
        }
    }
}

// The style, skin and GUI-state members the controls reach, in one place: the skin's styles by
// key (the fallback style without a skin), style insets and sizes, drawing, and the GUI state's
// hints and scrollbar fields. Main thread, inside GUI passes.
using System;

namespace OrvikEngine
{
    internal static class GUIControlsStandIn
    {
        internal static int BoxHint { get { return GUI.BoxHint; } }
        internal static int ButtonHint { get { return GUI.ButtonHint; } }
        internal static int HoldButtonHint { get { return GUI.HoldButtonHint; } }
        internal static int ToggleHint { get { return GUI.ToggleHint; } }
        internal static int GridHint { get { return GUI.GridHint; } }
        internal static int SliderHint { get { return GUI.SliderHint; } }
        internal static int GroupHint { get { return GUI.GroupHint; } }

        internal static float s_ScrollStepSize
        {
            get { return GUI.s_ScrollStepSize; }
            set { GUI.s_ScrollStepSize = value; }
        }

        internal static int s_HeldArrowScrollbarId
        {
            get { return GUI.s_HeldArrowScrollbarId; }
            set { GUI.s_HeldArrowScrollbarId = value; }
        }

        internal static GUIStyle emptyStyle
        {
            get { return GUIStyle.emptyStyle; }
        }

        // The skin's style under one of its keys; the fallback style without a skin.
        internal static GUIStyle SkinStyle(GUISkin skin, string key)
        {
            return skin != null ? skin.GetStyle(key) : GUISkin.fallbackStyle;
        }

        internal static GUIStyle FindStyle(GUISkin skin, string name)
        {
            return skin != null ? skin.FindStyle(name) : null;
        }

        internal static GUIStyle GetStyle(GUISkin skin, string name)
        {
            return skin != null ? skin.GetStyle(name) : GUISkin.fallbackStyle;
        }

        internal static float ForcedWidth(GUIStyle style) { return style.forcedWidth; }
        internal static float ForcedHeight(GUIStyle style) { return style.forcedHeight; }
        internal static string StyleName(GUIStyle style) { return style.styleName; }
        internal static int PaddingLeft(GUIStyle style) { return style.paddingInsets.left; }
        internal static int PaddingRight(GUIStyle style) { return style.paddingInsets.right; }
        internal static int PaddingTop(GUIStyle style) { return style.paddingInsets.top; }
        internal static int PaddingBottom(GUIStyle style) { return style.paddingInsets.bottom; }
        internal static int MarginLeft(GUIStyle style) { return style.marginInsets.left; }
        internal static int MarginRight(GUIStyle style) { return style.marginInsets.right; }
        internal static int MarginTop(GUIStyle style) { return style.marginInsets.top; }
        internal static int MarginBottom(GUIStyle style) { return style.marginInsets.bottom; }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, bool hover, bool active,
                                  bool on, bool keyboardFocus)
        {
            style.Draw(position, content, hover, active, on, keyboardFocus);
        }

        internal static void Draw(GUIStyle style, Rect position, GUIControlContent content, int controlID, bool on)
        {
            style.Draw(position, content, controlID, on);
        }

        internal static bool pointerConsumed
        {
            get { return GUIUtility.pointerConsumed; }
            set { GUIUtility.pointerConsumed = value; }
        }

        internal static Vector2 GUIToScreen(Vector2 point)
        {
            return GUIUtility.GUIToScreen(point);
        }

        internal static GUIControlContent[] FromTexts(string[] texts)
        {
            return GUIControlContent.FromTexts(texts);
        }

        internal static GUIControlContent[] FromImages(Texture[] images)
        {
            return GUIControlContent.FromImages(images);
        }
    }
}

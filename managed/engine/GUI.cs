// The immediate-mode GUI: the state every control reads (skin, tints, the enabled and changed
// flags, tooltips, the GUI matrix and depth, the controls' ID hints and the page-step timing of
// sliders and scrollbars) and the naming of controls. The controls themselves are in the other
// GUI.*.cs files, one per kind. Main thread only.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
        static bool s_Enabled = true;
        static bool s_Changed;
        static GUISkin s_Skin;
        static Color s_Color = new Color(1, 1, 1, 1);
        static Color s_BackgroundColor = new Color(1, 1, 1, 1);
        static Color s_ContentColor = new Color(1, 1, 1, 1);
        static string s_ScriptTooltip = "";
        internal static string s_PassHoverTooltip = "";
        internal static string s_ScopeHoverTooltip = "";
        static Rect s_TooltipRect;

        // Scrollbars and scroll views step this far per arrow press.
        internal static float s_ScrollStepSize = 10.0f;
        // The scrollbar whose arrow is held, 0 for none.
        internal static int s_HeldArrowScrollbarId;
        // The open scroll views, innermost on top.
        internal static Stack s_ScrollViewStack = new Stack();

        // The controls' hints for control-ID requests, one per kind of control (the names only
        // need to differ).
        internal static readonly int BoxHint = "Box".GetHashCode();
        internal static readonly int ButtonHint = "Button".GetHashCode();
        internal static readonly int HoldButtonHint = "HoldButton".GetHashCode();
        internal static readonly int ToggleHint = "Toggle".GetHashCode();
        internal static readonly int GridHint = "Grid".GetHashCode();
        internal static readonly int SliderHint = "Slider".GetHashCode();
        internal static readonly int GroupHint = "Group".GetHashCode();
        internal static readonly int ScrollViewHint = "ScrollView".GetHashCode();

        // When a held slider or scrollbar may take its next page step, and the slider's direction.
        // Seconds on the engine's real-time clock (Time.realtimeSinceStartup).
        static double s_NextPageStepTime = PageStepNow();
        static int s_PageStepDirection;

        public static GUISkin GetSkin()
        {
            GUIUtility.CheckGUICall();
            return s_Skin;
        }

        // A missing or destroyed skin selects the default one.
        public static void SetSkin(GUISkin skin)
        {
            GUIUtility.CheckGUICall();
            if (skin == null)
                skin = GUIUtility.GetDefaultSkin();
            s_Skin = skin;
            if ((object)skin != null)
                skin.MakeCurrent();
        }

        public static Color GetColor() { return s_Color; }
        public static void SetColor(Color value) { s_Color = value; UpdateColors(); }
        public static Color GetBackgroundColor() { return s_BackgroundColor; }
        public static void SetBackgroundColor(Color value) { s_BackgroundColor = value; UpdateColors(); }
        public static Color GetContentColor() { return s_ContentColor; }
        public static void SetContentColor(Color value) { s_ContentColor = value; UpdateColors(); }

        public static bool GetChanged() { return s_Changed; }
        public static void SetChanged(bool value) { s_Changed = value; }

        public static string GetTooltip()
        {
            if (s_ScopeHoverTooltip != "")
                return s_ScopeHoverTooltip;
            if (s_ScriptTooltip != "")
                return s_ScriptTooltip;
            return s_PassHoverTooltip;
        }

        public static void SetTooltip(string value)
        {
            s_ScriptTooltip = value;
            s_PassHoverTooltip = value;
            s_ScopeHoverTooltip = value;
        }

        public static string GetHoverTooltip() { return s_ScopeHoverTooltip; }
        public static Rect GetTooltipRect() { return s_TooltipRect; }
        public static void SetTooltipRect(Rect value) { s_TooltipRect = value; }

        public static double GetNextPageStepTime() { return s_NextPageStepTime; }
        public static void SetNextPageStepTime(double value) { s_NextPageStepTime = value; }
        public static int GetPageStepDirection() { return s_PageStepDirection; }
        public static void SetPageStepDirection(int value) { s_PageStepDirection = value; }

        // The GUI matrix of the clip stack.
        public static Matrix4x4 GetMatrix()
        {
            Matrix4x4 matrix;
            GUIClip.GetMatrix(out matrix);
            return matrix;
        }

        // The clip stack keeps the old matrix when this one cannot be inverted.
        public static void SetMatrix(Matrix4x4 matrix)
        {
            Event current = Event.currentEvent;
            GUIClip.SetMatrix(current, current != null ? current.kind : EventType.Ignored, matrix);
        }

        // Run at the start of every pass: white tints, enabled, no script or scope tooltip.
        public static void ResetState()
        {
            s_Color = new Color(1, 1, 1, 1);
            s_BackgroundColor = new Color(1, 1, 1, 1);
            s_ContentColor = new Color(1, 1, 1, 1);
            SetEnabled(true);
            s_ScriptTooltip = "";
            s_ScopeHoverTooltip = "";
            UpdateColors();
        }

        public static void UpdateColors()
        {
            Internal_UpdateColors(s_Color, s_BackgroundColor, s_ContentColor);
        }

        static void Internal_UpdateColors(Color color, Color backgroundColor, Color contentColor)
        {
            INTERNAL_CALL_Internal_UpdateColors(ref color, ref backgroundColor, ref contentColor);
        }

        // The innermost open scroll view, null when none is open.
        public static GUIScrollViewRecord InnermostScrollView()
        {
            return s_ScrollViewStack.Count == 0 ? null : (GUIScrollViewRecord)s_ScrollViewStack.Peek();
        }

        // Scrolls the innermost open scroll view so that rect (current GUI coordinates) shows at its
        // next open; nothing when no scroll view is open.
        public static void RevealInScrollView(Rect rect)
        {
            GUIScrollViewRecord view = InnermostScrollView();
            if (view != null)
                view.RevealRect(GUIClip.Unclip(rect));
        }

        // The focus movement's reveal on the scroll view the focused control was declared in.
        internal static void RevealInScrollView(object scrollView, Rect rect)
        {
            GUIScrollViewRecord view = scrollView as GUIScrollViewRecord;
            if (view != null)
                view.RevealRect(rect);
        }

        // Whether controls react to input; passes still run while it is false.
        public static bool GetEnabled()
        {
            return s_Enabled;
        }

        public static void SetEnabled(bool value)
        {
            s_Enabled = value;
            Internal_SetEnabled(value);
        }

        // The GUI depth of the running behaviour: behaviours with smaller depths are in front.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int get_depth();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void set_depth(int depth);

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

        // The next control-ID request records this name for its control.
        public static void NameNextControl(string name)
        {
            IDList.pendingName = name;
        }

        public static string FocusedControlName()
        {
            return GUIUtility.NameOfFocusedControl();
        }

        public static void FocusNamedControl(string name)
        {
            GUIUtility.FocusNamedControl(name);
        }
    }
}

// The immediate-mode GUI: the state every control reads (skin, tints, the enabled and changed
// flags, tooltips, the GUI matrix and depth, the controls' ID hints and the page-step timing of
// sliders and scrollbars) and the controls themselves. Main thread only.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUI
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
        static int s_FocusedWindowId = -1;
        internal static bool s_WindowOrderDirty;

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

        // In-game windows come with their own issue; until then the engine's window hooks and the
        // focused window only keep their places.
        internal static void BeginWindows(Event e, int skinMode, IDList list, int flags)
        {
        }

        internal static void EndWindows(IDList list)
        {
        }

        internal static void SetFocusedWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            s_FocusedWindowId = windowId;
        }

        internal static int GetRunningWindowId()
        {
            return -1;
        }

        internal static object InnermostScrollView()
        {
            return null;
        }

        // Scrolls the view so that the rectangle shows. Scroll views come later; until then none is
        // ever open, so nothing reaches this.
        internal static void RevealInScrollView(object scrollView, Rect rect)
        {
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

        // The controls. Every control that takes part in control-ID numbering asks for its ID on
        // every event, before anything else, so that IDs match between the layout, input and paint
        // passes; only Paint draws.

        // Toolbar buttons find their end and middle styles under the base style's name plus these.
        internal const string kToolbarFirstSuffix = "left";
        internal const string kToolbarMiddleSuffix = "mid";
        internal const string kToolbarLastSuffix = "right";
        // A scrollbar style's parts are found under its name plus these.
        internal const string kScrollbarThumbSuffix = "thumb";
        internal const string kScrollbarLeftSuffix = "leftbutton";
        internal const string kScrollbarRightSuffix = "rightbutton";
        internal const string kScrollbarUpSuffix = "upbutton";
        internal const string kScrollbarDownSuffix = "downbutton";

        // The clock page steps are timed on: the engine's real time, in seconds.
        internal static double PageStepNow()
        {
            return Time.realtimeSinceStartup;
        }

        public static void Label(Rect position, string text) { Label(position, GUIControlContent.TempText(text), GetSkin().labelStyle); }
        public static void Label(Rect position, Texture image) { Label(position, GUIControlContent.TempImage(image), GetSkin().labelStyle); }
        public static void Label(Rect position, GUIControlContent content) { Label(position, content, GetSkin().labelStyle); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIControlContent.TempText(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIControlContent.TempImage(image), style); }

        // No ID and no reaction; a label under the pointer with a tooltip makes it the hover tooltip.
        public static void Label(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            Event e = Event.currentEvent;
            if (e.kind != EventType.Paint)
                return;
            style.Draw(position, content, false, false, false, false);
            string tooltip = content.tooltip;
            if (!string.IsNullOrEmpty(tooltip) && position.Contains(e.pointerPosition))
            {
                s_ScopeHoverTooltip = tooltip;
                s_PassHoverTooltip = tooltip;
                Vector2 corner = GUIUtility.GUIToScreen(new Vector2(position.X, position.Y));
                s_TooltipRect = new Rect(corner.x, corner.y, position.Width, position.Height);
            }
        }

        public static void Box(Rect position, string text) { Box(position, GUIControlContent.TempText(text), GetSkin().boxStyle); }
        public static void Box(Rect position, Texture image) { Box(position, GUIControlContent.TempImage(image), GetSkin().boxStyle); }
        public static void Box(Rect position, GUIControlContent content) { Box(position, content, GetSkin().boxStyle); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIControlContent.TempText(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIControlContent.TempImage(image), style); }

        public static void Box(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(BoxHint, GUIFocusKind.Container);
            if (Event.currentEvent.kind == EventType.Paint)
                style.Draw(position, content, id, false);
        }

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, TextureFitMode.Stretch, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode)
        {
            DrawTexture(position, image, mode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode, bool alphaBlend)
        {
            DrawTexture(position, image, mode, alphaBlend, 0f);
        }

        // An image aspect of 0 takes the image's own; any other value overrides it. Draws in
        // repaints only, and needs no GUI pass.
        public static void DrawTexture(Rect position, Texture image, TextureFitMode mode, bool alphaBlend,
                                       float imageAspect)
        {
            Event e = Event.currentEvent;
            if (e == null || e.kind != EventType.Paint)
                return;
            if (imageAspect == 0f)
                imageAspect = (float)image.width / (float)image.height;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            if (!FitTexture(position, mode, imageAspect, out arguments.screenRect, out arguments.sourceRect))
                return;
            arguments.texture = image;
            arguments.color = s_Color;
            arguments.mat = alphaBlend ? get_blendMaterial() : get_blitMaterial();
            Graphics.DrawTexture(ref arguments);
        }

        // Where an image of the aspect lands in the position, and which part of it shows; false
        // for an unknown mode. Ratios in double precision; a not-a-number ratio counts as wider.
        internal static bool FitTexture(Rect position, TextureFitMode mode, float imageAspect, out Rect screenRect,
                                        out Rect sourceRect)
        {
            double a = imageAspect;
            double d = (double)position.Width / position.Height;
            screenRect = position;
            sourceRect = new Rect(0, 0, 1, 1);
            switch (mode)
            {
                case TextureFitMode.Stretch:
                    return true;
                case TextureFitMode.CropToFill:
                    if (a < d)
                    {
                        double f = a / d;
                        sourceRect = new Rect(0, (float)((1 - f) * 0.5), 1, (float)f);
                    }
                    else
                    {
                        double f = d / a;
                        sourceRect = new Rect((float)(0.5 - f * 0.5), 0, (float)f, 1);
                    }
                    return true;
                case TextureFitMode.FitInside:
                    if (a < d)
                    {
                        double f = a / d;
                        screenRect = new Rect((float)(position.X + position.Width * (1 - f) * 0.5), position.Y,
                                              (float)(f * position.Width), position.Height);
                    }
                    else
                    {
                        double f = d / a;
                        screenRect = new Rect(position.X, (float)(position.Y + position.Height * (1 - f) * 0.5),
                                              position.Width, (float)(f * position.Height));
                    }
                    return true;
                default:
                    return false;
            }
        }

        public static bool Button(Rect position, string text) { return Button(position, GUIControlContent.TempText(text), GetSkin().buttonStyle); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIControlContent.TempImage(image), GetSkin().buttonStyle); }
        public static bool Button(Rect position, GUIControlContent content) { return Button(position, content, GetSkin().buttonStyle); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIControlContent.TempText(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIControlContent.TempImage(image), style); }

        // True once: on the release inside after a press inside.
        public static bool Button(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(ButtonHint, GUIFocusKind.Clickable, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return false;
                case EventType.PointerUp:
                    return ReleasePointer(e, position, id);
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                        e.Consume();
                    return false;
                case EventType.Paint:
                    style.Draw(position, content, id, false);
                    return false;
                default:
                    return false;
            }
        }

        public static bool HoldButton(Rect position, string text) { return HoldButton(position, GUIControlContent.TempText(text), GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, Texture image) { return HoldButton(position, GUIControlContent.TempImage(image), GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, GUIControlContent content) { return HoldButton(position, content, GetSkin().buttonStyle); }
        public static bool HoldButton(Rect position, string text, GUIStyle style) { return HoldButton(position, GUIControlContent.TempText(text), style); }
        public static bool HoldButton(Rect position, Texture image, GUIStyle style) { return HoldButton(position, GUIControlContent.TempImage(image), style); }

        // True on every repaint while held inside, and on the release inside.
        public static bool HoldButton(Rect position, GUIControlContent content, GUIStyle style)
        {
            return DoHoldButton(position, content, style, GUIFocusKind.Clickable);
        }

        static bool DoHoldButton(Rect position, GUIControlContent content, GUIStyle style, GUIFocusKind focus)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(HoldButtonHint, focus, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return false;
                case EventType.PointerUp:
                    return ReleasePointer(e, position, id);
                case EventType.Paint:
                    style.Draw(position, content, id, false);
                    return GUIUtility.capturedControl == id && position.Contains(e.pointerPosition);
                default:
                    return false;
            }
        }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIControlContent.TempText(text), GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIControlContent.TempImage(image), GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, GUIControlContent content) { return Toggle(position, value, content, GetSkin().toggleStyle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIControlContent.TempText(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIControlContent.TempImage(image), style); }

        // The negated value on a release inside after a press inside, which also sets the changed flag.
        public static bool Toggle(Rect position, bool value, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(ToggleHint, GUIFocusKind.Clickable, position);
            Event e = Event.currentEvent;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    TakePointerIfInside(e, position, id);
                    return value;
                case EventType.PointerUp:
                    if (!ReleasePointer(e, position, id))
                        return value;
                    s_Changed = true;
                    return !value;
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                        e.Consume();
                    return value;
                case EventType.Paint:
                    style.Draw(position, content, id, value);
                    return value;
                default:
                    return value;
            }
        }

        static void TakePointerIfInside(Event e, Rect position, int id)
        {
            if (!position.Contains(e.pointerPosition))
                return;
            GUIUtility.capturedControl = id;
            e.Consume();
        }

        // Ends this control's press: true when it owned the pointer and is released inside.
        static bool ReleasePointer(Event e, Rect position, int id)
        {
            if (GUIUtility.capturedControl != id)
                return false;
            GUIUtility.capturedControl = 0;
            e.Consume();
            return position.Contains(e.pointerPosition);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            GUISkin skin = GetSkin();
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSliderStyle,
                                    skin.horizontalSliderThumbStyle);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(SliderHint, GUIFocusKind.Clickable, position);
            return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            GUISkin skin = GetSkin();
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSliderStyle,
                                  skin.verticalSliderThumbStyle);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(SliderHint, GUIFocusKind.Clickable, position);
            return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horizontal, int id)
        {
            GUIUtility.CheckGUICall();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue)
        {
            GUISkin skin = GetSkin();
            return Scrollbar(position, value, size, leftValue, rightValue, skin.horizontalScrollbarStyle,
                             skin.horizontalScrollbarThumbStyle, skin.horizontalScrollbarLeftStyle,
                             skin.horizontalScrollbarRightStyle, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue, GUIStyle style)
        {
            GUISkin skin = GetSkin();
            string name = style.styleName;
            return Scrollbar(position, value, size, leftValue, rightValue, style,
                             skin.GetStyle(name + kScrollbarThumbSuffix),
                             skin.GetStyle(name + kScrollbarLeftSuffix),
                             skin.GetStyle(name + kScrollbarRightSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue)
        {
            GUISkin skin = GetSkin();
            return Scrollbar(position, value, size, topValue, bottomValue, skin.verticalScrollbarStyle,
                             skin.verticalScrollbarThumbStyle, skin.verticalScrollbarUpStyle,
                             skin.verticalScrollbarDownStyle, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue, GUIStyle style)
        {
            GUISkin skin = GetSkin();
            string name = style.styleName;
            return Scrollbar(position, value, size, topValue, bottomValue, style,
                             skin.GetStyle(name + kScrollbarThumbSuffix),
                             skin.GetStyle(name + kScrollbarUpSuffix),
                             skin.GetStyle(name + kScrollbarDownSuffix), false);
        }

        // A slider whose thumb is size long, between two arrow buttons that step by the scroll step
        // size; the track and the arrows share the scrollbar's ID.
        public static float Scrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                      GUIStyle style, GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton,
                                      bool horizontal)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(SliderHint, GUIFocusKind.Container, position);
            Rect track, first, second;
            if (horizontal)
            {
                float leftLength = leftButton.forcedWidth;
                float rightLength = rightButton.forcedWidth;
                track = new Rect(position.X + leftLength, position.Y, position.Width - leftLength - rightLength,
                                 position.Height);
                first = new Rect(position.X, position.Y, leftLength, position.Height);
                second = new Rect(position.X + position.Width - rightLength, position.Y, rightLength, position.Height);
            }
            else
            {
                float upLength = leftButton.forcedHeight;
                float downLength = rightButton.forcedHeight;
                track = new Rect(position.X, position.Y + upLength, position.Width,
                                 position.Height - upLength - downLength);
                first = new Rect(position.X, position.Y, position.Width, upLength);
                second = new Rect(position.X, position.Y + position.Height - downLength, position.Width, downLength);
            }
            value = Slider(track, value, size, leftValue, rightValue, style, thumb, horizontal, id);

            Event e = Event.currentEvent;
            bool release = e.kind == EventType.PointerUp;
            float sign = leftValue < rightValue ? 1f : -1f;
            if (ScrollerArrowButton(id, first, leftButton))
                value -= s_ScrollStepSize * sign;
            if (ScrollerArrowButton(id, second, rightButton))
                value += s_ScrollStepSize * sign;
            // An arrow consumed the release: the next press is a first press again.
            if (release && e.kind == EventType.Consumed)
                s_HeldArrowScrollbarId = 0;

            float min = leftValue < rightValue ? leftValue : rightValue;
            float max = (leftValue < rightValue ? rightValue : leftValue) - size;
            if (value < min)
                return min;
            return value > max ? max : value;
        }

        // One arrow of scrollbar scrollbarId: steps at once on the first repaint after the press,
        // again from 250 ms later on at most every 30 ms.
        public static bool ScrollerArrowButton(int scrollbarId, Rect position, GUIStyle style)
        {
            if (!DoHoldButton(position, GUIControlContent.emptyContent, style, GUIFocusKind.Container))
                return false;
            bool first = s_HeldArrowScrollbarId != scrollbarId;
            s_HeldArrowScrollbarId = scrollbarId;
            bool result = false;
            double now = PageStepNow();
            if (first)
            {
                s_Changed = true;
                result = true;
                SetNextPageStepTime(now + SliderHandler.kFirstPageStepDelay);
            }
            else if (now >= GetNextPageStepTime())
            {
                s_Changed = true;
                result = true;
                SetNextPageStepTime(now + SliderHandler.kPageStepInterval);
            }
            if (Event.currentEvent.kind == EventType.Paint)
                InternalRepaintEditorWindow();
            return result;
        }

        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIControlContent.FromTexts(texts), GetSkin().buttonStyle); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIControlContent.FromImages(images), GetSkin().buttonStyle); }
        public static int Toolbar(Rect position, int selected, GUIControlContent[] contents) { return Toolbar(position, selected, contents, GetSkin().buttonStyle); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIControlContent.FromTexts(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIControlContent.FromImages(images), style); }

        // A row of buttons of which one is selected; the style's first, middle and last variants,
        // found by name in the current skin, dress the ends.
        public static int Toolbar(Rect position, int selected, GUIControlContent[] contents, GUIStyle style)
        {
            GUISkin skin = GetSkin();
            if (style == null)
                style = skin.buttonStyle;
            string name = style.styleName;
            GUIStyle middle = FindSkinStyle(skin, name + kToolbarMiddleSuffix) ?? style;
            GUIStyle first = FindSkinStyle(skin, name + kToolbarFirstSuffix) ?? middle;
            GUIStyle last = FindSkinStyle(skin, name + kToolbarLastSuffix) ?? middle;
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        // Without a skin (no built-in resources) a toolbar keeps its one style.
        static GUIStyle FindSkinStyle(GUISkin skin, string name)
        {
            return (object)skin != null ? skin.FindStyle(name) : null;
        }

        public static int ChoiceGrid(Rect position, int selected, string[] texts, int columns) { return ChoiceGrid(position, selected, GUIControlContent.FromTexts(texts), columns, null); }
        public static int ChoiceGrid(Rect position, int selected, Texture[] images, int columns) { return ChoiceGrid(position, selected, GUIControlContent.FromImages(images), columns, null); }
        public static int ChoiceGrid(Rect position, int selected, GUIControlContent[] contents, int columns) { return ChoiceGrid(position, selected, contents, columns, null); }
        public static int ChoiceGrid(Rect position, int selected, string[] texts, int columns, GUIStyle style) { return ChoiceGrid(position, selected, GUIControlContent.FromTexts(texts), columns, style); }
        public static int ChoiceGrid(Rect position, int selected, Texture[] images, int columns, GUIStyle style) { return ChoiceGrid(position, selected, GUIControlContent.FromImages(images), columns, style); }

        // Buttons in rows of columns; one of them selected.
        public static int ChoiceGrid(Rect position, int selected, GUIControlContent[] contents, int columns,
                                     GUIStyle style)
        {
            if (style == null)
                style = GetSkin().buttonStyle;
            return DoButtonGrid(position, selected, contents, columns, style, style, style, style);
        }

        // The button grid behind toolbars and choice grids: a press inside captures the pointer and
        // the release selects the cell nearest to it, wherever it is; the selected cell is drawn
        // last, with its on look.
        static int DoButtonGrid(Rect position, int selected, GUIControlContent[] contents, int columns,
                                GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckGUICall();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (columns < 1)
                throw new ArgumentOutOfRangeException("columns", columns, "A grid of buttons needs at least one column");
            int id = GUIUtility.GetControlID(GridHint, GUIFocusKind.Clickable, position);
            int rows = count / columns + (count % columns != 0 ? 1 : 0);
            float spacingX = GridHorizontalSpacing(columns, first, middle, last);
            float spacingY = Math.Max(style.marginInsets.top, style.marginInsets.bottom) *
                             (rows - 1);
            float width = (position.Width - spacingX) / columns;
            float height = (position.Height - spacingY) / rows;
            if (style.forcedWidth != 0)
                width = style.forcedWidth;
            if (style.forcedHeight != 0)
                height = style.forcedHeight;

            Event e = Event.currentEvent;
            bool captured = GUIUtility.capturedControl == id;
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    if (position.Contains(e.pointerPosition) &&
                        GridHit(GridCells(position, count, columns, width, height, style, first, middle, last),
                                e.pointerPosition, true) != -1)
                    {
                        GUIUtility.capturedControl = id;
                        e.Consume();
                    }
                    return selected;
                case EventType.PointerDrag:
                    if (captured)
                        e.Consume();
                    return selected;
                case EventType.PointerUp:
                    if (!captured)
                        return selected;
                    GUIUtility.capturedControl = 0;
                    e.Consume();
                    s_Changed = true;
                    return GridHit(GridCells(position, count, columns, width, height, style, first, middle, last),
                                   e.pointerPosition, true);
                case EventType.Paint:
                    PaintGrid(position, selected, contents, columns, width, height, id, style, first, middle, last);
                    return selected;
                default:
                    return selected;
            }
        }

        static void PaintGrid(Rect position, int selected, GUIControlContent[] contents, int columns, float width,
                              float height, int id, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            Event e = Event.currentEvent;
            int count = contents.Length;
            // The cells are laid out and drawn in the grid's own space.
            GUIClip.Push(position);
            Rect local = new Rect(0, 0, position.Width, position.Height);
            Rect[] cells = GridCells(local, count, columns, width, height, style, first, middle, last);
            bool captured = GUIUtility.capturedControl == id;
            bool noneCaptured = GUIUtility.capturedControl == 0;
            Vector2 pointer = e.pointerPosition;
            int hit = GridHit(cells, pointer, captured);
            if (local.Contains(pointer))
                GUIUtility.pointerConsumed = true;
            bool hoverAllowed = (GUIClip.get_enabled() || captured) && (captured || noneCaptured);
            for (int i = 0; i < count; ++i)
            {
                if (i == selected)
                    continue;
                GUIStyle cellStyle = GridCellStyle(i, count, style, first, middle, last);
                cellStyle.Draw(cells[i], contents[i], i == hit && hoverAllowed, captured && s_Enabled, false, false);
            }
            // The selected cell last, over its neighbours' margins.
            if (selected >= 0 && selected < count)
            {
                GUIStyle cellStyle = GridCellStyle(selected, count, style, first, middle, last);
                cellStyle.Draw(cells[selected], contents[selected], selected == hit && hoverAllowed,
                               captured || (selected == hit && noneCaptured), true, false);
            }
            GUIClip.Pop(e, (int)e.kind);
        }

        static GUIStyle GridCellStyle(int index, int count, GUIStyle style, GUIStyle first, GUIStyle middle,
                                      GUIStyle last)
        {
            if (count == 1)
                return style;
            if (index == 0)
                return first;
            return index == count - 1 ? last : middle;
        }

        // The space the margins take between the cells of one row.
        static float GridHorizontalSpacing(int columns, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            if (columns < 2)
                return 0;
            if (columns == 2)
                return Math.Max(first.marginInsets.right, last.marginInsets.left);
            int middleGap = Math.Max(middle.marginInsets.left, middle.marginInsets.right);
            return Math.Max(first.marginInsets.right, middle.marginInsets.left) +
                   Math.Max(middle.marginInsets.right, last.marginInsets.left) +
                   middleGap * (columns - 3);
        }

        // The cells in order, row by row, each rounded to whole pixels (halves to even).
        internal static Rect[] GridCells(Rect area, int count, int columns, float width, float height, GUIStyle style,
                                         GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            Rect[] cells = new Rect[count];
            float x = area.X, y = area.Y;
            GUIStyle current = count == 1 ? style : first;
            for (int i = 0; i < count; ++i)
            {
                double left = Math.Round((double)x, MidpointRounding.ToEven);
                double right = Math.Round((double)x + width, MidpointRounding.ToEven);
                cells[i] = new Rect((float)left, y, (float)(right - left), height);
                GUIStyle next = i == count - 2 ? last : middle;
                x += width + Math.Max(current.marginInsets.right, next.marginInsets.left);
                current = next;
                if ((i + 1) % columns == 0)
                {
                    x = area.X;
                    y += height + Math.Max(style.marginInsets.top, style.marginInsets.bottom);
                }
            }
            return cells;
        }

        // The first cell containing the point; else, when nearest, the cell closest to it (ties
        // keep the earlier cell); else -1.
        static int GridHit(Rect[] cells, Vector2 point, bool nearest)
        {
            for (int i = 0; i < cells.Length; ++i)
                if (cells[i].Contains(point))
                    return i;
            if (!nearest)
                return -1;
            int best = -1;
            float bestDistance = 10000000f;
            for (int i = 0; i < cells.Length; ++i)
            {
                Rect c = cells[i];
                float dx = point.x - Mathf.Clamp(point.x, c.X, c.X + c.Width);
                float dy = point.y - Mathf.Clamp(point.y, c.Y, c.Y + c.Height);
                float distance = dx * dx + dy * dy;
                if (distance < bestDistance)
                {
                    best = i;
                    bestDistance = distance;
                }
            }
            return best;
        }

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIControlContent.emptyContent, GUIStyle.emptyStyle); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIControlContent.TempText(text), GUIStyle.emptyStyle); }
        public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIControlContent.TempImage(image), GUIStyle.emptyStyle); }
        public static void BeginGroup(Rect position, GUIControlContent content) { BeginGroup(position, content, GUIStyle.emptyStyle); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIControlContent.emptyContent, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIControlContent.TempText(text), style); }
        public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIControlContent.TempImage(image), style); }

        // Moves the origin of the following controls to the position's corner and clips them to it,
        // until EndGroup; a style or content draws behind them.
        public static void BeginGroup(Rect position, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(GroupHint, GUIFocusKind.Container);
            Event e = Event.currentEvent;
            if (!ReferenceEquals(content, GUIControlContent.emptyContent) ||
                !ReferenceEquals(style, GUIStyle.emptyStyle))
            {
                if (e.kind == EventType.Paint)
                    style.Draw(position, content, id, false);
                else if (position.Contains(e.pointerPosition))
                    GUIUtility.pointerConsumed = true;
            }
            GUIClip.Push(position);
        }

        // Outside a pass there is no event and no group to end.
        public static void EndGroup()
        {
            Event current = Event.currentEvent;
            if (current != null)
                GUIClip.Pop(current, (int)current.kind);
        }
    }
}

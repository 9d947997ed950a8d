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
            string name = style.styleName;
            return Scrollbar(position, value, size, leftValue, rightValue, style,
                             ScrollbarPart(name + kScrollbarThumbSuffix),
                             ScrollbarPart(name + kScrollbarLeftSuffix),
                             ScrollbarPart(name + kScrollbarRightSuffix), true);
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
            string name = style.styleName;
            return Scrollbar(position, value, size, topValue, bottomValue, style,
                             ScrollbarPart(name + kScrollbarThumbSuffix),
                             ScrollbarPart(name + kScrollbarUpSuffix),
                             ScrollbarPart(name + kScrollbarDownSuffix), false);
        }

        // A part of a scrollbar style from the current skin; without a skin (no built-in resources)
        // the parts are unstyled.
        static GUIStyle ScrollbarPart(string name)
        {
            GUISkin skin = GetSkin();
            return (object)skin != null ? skin.GetStyle(name) : GUIStyle.emptyStyle;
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
            GUIStyle first, middle, last;
            ToolbarStyles(style, out first, out middle, out last);
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        // The first, middle and last button styles of a toolbar in style.
        internal static void ToolbarStyles(GUIStyle style, out GUIStyle first, out GUIStyle middle, out GUIStyle last)
        {
            GUISkin skin = GetSkin();
            string name = style.styleName;
            middle = FindSkinStyle(skin, name + kToolbarMiddleSuffix) ?? style;
            first = FindSkinStyle(skin, name + kToolbarFirstSuffix) ?? middle;
            last = FindSkinStyle(skin, name + kToolbarLastSuffix) ?? middle;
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

        // Scroll views: viewRect's content seen through position, with the bars it needs. Answers
        // the scroll position to draw with; the controls up to CloseScrollView use view coordinates.
        public static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            GUISkin skin = GetSkin();
            return OpenScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbarStyle,
                                  skin.verticalScrollbarStyle, skin.scrollViewStyle);
        }

        public static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                             bool alwaysHorizontal, bool alwaysVertical)
        {
            GUISkin skin = GetSkin();
            return OpenScrollView(position, scrollPosition, viewRect, alwaysHorizontal, alwaysVertical,
                                  skin.horizontalScrollbarStyle, skin.verticalScrollbarStyle, skin.scrollViewStyle);
        }

        public static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                             GUIStyle horizontalBar, GUIStyle verticalBar)
        {
            return OpenScrollView(position, scrollPosition, viewRect, false, false, horizontalBar, verticalBar,
                                  GetSkin().scrollViewStyle);
        }

        // Nothing is drawn behind this one.
        public static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                             bool alwaysHorizontal, bool alwaysVertical, GUIStyle horizontalBar,
                                             GUIStyle verticalBar)
        {
            return OpenScrollView(position, scrollPosition, viewRect, alwaysHorizontal, alwaysVertical,
                                  horizontalBar, verticalBar, null);
        }

        // The view takes one control ID and each bar three in every pass, shown or not, so that
        // the IDs of the controls inside stay the same from pass to pass.
        public static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                             bool alwaysHorizontal, bool alwaysVertical, GUIStyle horizontalBar,
                                             GUIStyle verticalBar, GUIStyle background)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(ScrollViewHint, GUIFocusKind.Container);
            GUIScrollViewRecord rec = (GUIScrollViewRecord)GUIUtility.ControlStateFor(typeof(GUIScrollViewRecord), id);
            if (rec.applyPending)
            {
                scrollPosition = rec.scrollPosition;
                rec.applyPending = false;
            }
            double barHeight = (double)horizontalBar.forcedHeight + horizontalBar.marginInsets.top;
            double barWidth = (double)verticalBar.forcedWidth + verticalBar.marginInsets.left;
            rec.areaRect = position;
            rec.scrollPosition = scrollPosition;
            rec.visibleRect = new Rect(viewRect.X, viewRect.Y,
                                       (float)((double)position.Width - verticalBar.forcedWidth + verticalBar.marginInsets.left),
                                       (float)((double)position.Height - horizontalBar.forcedHeight + horizontalBar.marginInsets.top));
            s_ScrollViewStack.Push(rec);

            Rect clip = position;
            Event e = Event.currentEvent;
            EventType kind = e.kind;
            if (kind == EventType.Measure)
            {
                RequestScrollbarIDs();
                RequestScrollbarIDs();
            }
            else if (kind != EventType.Consumed)
            {
                bool needH = alwaysHorizontal, needV = alwaysVertical;
                if (needH || viewRect.Width > clip.Width)
                {
                    clip.Height = (float)(clip.Height - barHeight);
                    needH = true;
                }
                if (needV || viewRect.Height > clip.Height)
                {
                    clip.Width = (float)(clip.Width - barWidth);
                    needV = true;
                    if (!needH && viewRect.Width > clip.Width)
                    {
                        clip.Height = (float)(clip.Height - barHeight);
                        needH = true;
                    }
                }
                if (kind == EventType.Paint && background != null && !ReferenceEquals(background, GUIStyle.emptyStyle))
                    background.Draw(position, position.Contains(e.pointerPosition), false, needH && needV, false);
                if (needH && !ReferenceEquals(horizontalBar, GUIStyle.emptyStyle))
                    scrollPosition.x = HorizontalScrollbar(
                        new Rect(position.X, (float)((double)position.Y + position.Height - horizontalBar.forcedHeight),
                                 clip.Width, horizontalBar.forcedHeight),
                        scrollPosition.x, clip.Width, 0f, viewRect.Width, horizontalBar);
                else
                {
                    scrollPosition.x = 0f;
                    RequestScrollbarIDs();
                }
                if (needV)
                    scrollPosition.y = VerticalScrollbar(
                        new Rect((float)((double)clip.X + clip.Width + verticalBar.marginInsets.left), clip.Y,
                                 verticalBar.forcedWidth, clip.Height),
                        scrollPosition.y, clip.Height, 0f, viewRect.Height, verticalBar);
                else
                {
                    scrollPosition.y = 0f;
                    RequestScrollbarIDs();
                }
            }
            GUIClip.Push(clip, new Vector2(Mathf.Round((float)(-(double)scrollPosition.x - viewRect.X)),
                                           Mathf.Round((float)(-(double)scrollPosition.y - viewRect.Y))));
            return scrollPosition;
        }

        // The three IDs one scrollbar takes: its track, then its two arrows.
        static void RequestScrollbarIDs()
        {
            GUIUtility.GetControlID(SliderHint, GUIFocusKind.Container);
            GUIUtility.GetControlID(HoldButtonHint, GUIFocusKind.Container);
            GUIUtility.GetControlID(HoldButtonHint, GUIFocusKind.Container);
        }

        // Ends the innermost scroll view; a wheel turned over it scrolls it at its next open.
        public static void CloseScrollView()
        {
            GUIScrollViewRecord rec = (GUIScrollViewRecord)s_ScrollViewStack.Peek();
            GUIUtility.CheckGUICall();
            Event e = Event.currentEvent;
            GUIClip.Pop(e, (int)e.kind);
            s_ScrollViewStack.Pop();
            if (e.kind == EventType.Wheel && rec.areaRect.Contains(e.pointerPosition))
            {
                Vector2 delta = e.pointerDelta;
                rec.scrollPosition.x = (float)((double)rec.scrollPosition.x + (double)delta.x * 20.0);
                rec.scrollPosition.y = (float)((double)rec.scrollPosition.y + (double)delta.y * 20.0);
                rec.applyPending = true;
                e.Consume();
            }
        }

        // In-game windows. Declarations record a window with the GUI state of the moment; the
        // windows pass runs them front to back for input, EndWindows lays them out and draws them
        // back to front.

        internal static int focusedWindowId = -1;
        internal static bool windowOrderDirty;
        internal static GUIWindowTable gameWindowTable;

        const string kDragOutsideWindow = "MakeWindowDraggable can only be called from inside a window function.";
        // Dragging with no area given: any point of the window.
        static readonly Rect kWholeWindow = new Rect(0, 0, 10000, 10000);

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, string text)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempText(text), WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, Texture image)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempImage(image), WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content)
        {
            return FloatingWindowCore(id, clientRect, func, content, WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, string text, GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempText(text), style, true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, Texture image, GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempImage(image), style, true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content,
                                          GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, content, style, true);
        }

        // The current skin's styles; without a skin, the skin's fallback style.
        internal static GUIStyle WindowSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.windowStyle : GUISkin.fallbackStyle;
        }

        internal static GUIStyle TextFieldSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.textFieldStyle : GUISkin.fallbackStyle;
        }

        internal static GUIStyle TextAreaSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.textAreaStyle : GUISkin.fallbackStyle;
        }

        // Records the window; answers its rect, which is the dragged or fitted one when the window
        // moved since its last declaration.
        public static Rect FloatingWindowCore(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content,
                                              GUIStyle style, bool fixedSize)
        {
            GUIUtility.CheckGUICall();
            if (func == null)
                throw new System.ArgumentNullException("func", "An in-game window needs a window function.");
            GUIWindowRecord window = GUIWindowTable.current.windows[id] as GUIWindowRecord;
            if (window == null)
            {
                window = new GUIWindowRecord(id);
                GUIWindowTable.current.windows[id] = window;
                windowOrderDirty = true;
            }
            if (!window.movedByDrag)
                window.rect = clientRect;
            window.movedByDrag = false;
            window.style = style;
            window.title.text = content.text;
            window.title.image = content.image;
            window.title.tooltip = content.tooltip;
            window.windowFunction = func;
            window.usedThisFrame = true;
            window.enabled = GetEnabled();
            window.tintColor = GetColor();
            window.backgroundTint = GetBackgroundColor();
            window.matrix = GetMatrix();
            window.skin = GetSkin();
            window.contentTint = GetContentColor();
            window.fixedSize = fixedSize;
            return window.rect;
        }

        public static void MakeWindowDraggable()
        {
            MakeWindowDraggable(kWholeWindow);
        }

        // Lets the pointer drag the running window by an area given in window coordinates.
        public static void MakeWindowDraggable(Rect area)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowRecord.runningWindow;
            if (window == null)
            {
                Debug.ReportError(kDragOutsideWindow);
                return;
            }
            int id = GUIUtility.GetControlID(GUIFocusKind.Container);
            Event e = Event.currentEvent;
            GUIWindowDragState drag = GUIWindowDragState.For(id);
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    if (area.Contains(e.pointerPosition) && GUIUtility.capturedControl == 0)
                    {
                        GUIUtility.capturedControl = id;
                        e.Consume();
                        Vector3 corner = window.matrix.MultiplyPoint(new Vector3(window.rect.X, window.rect.Y, 0));
                        Vector2 pointer = GUIClip.GetAbsoluteMousePosition();
                        drag.dragStartOffset = new Vector2(pointer.x - corner.x, pointer.y - corner.y);
                        drag.dragStartRect = window.rect;
                    }
                    break;
                case EventType.PointerUp:
                    if (GUIUtility.capturedControl == id)
                    {
                        GUIUtility.capturedControl = 0;
                        e.Consume();
                    }
                    break;
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                    {
                        Vector2 pointer = GUIClip.GetAbsoluteMousePosition();
                        Vector3 p = window.matrix.Inverted.MultiplyPoint(
                            new Vector3(pointer.x - drag.dragStartOffset.x, pointer.y - drag.dragStartOffset.y, 0));
                        window.rect = new Rect(p.x, p.y, drag.dragStartRect.Width, drag.dragStartRect.Height);
                        window.movedByDrag = true;
                        e.Consume();
                    }
                    break;
            }
        }

        // In front of every window until the next press renumbers the depths.
        public static void RaiseWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowTable.current.Find(windowId);
            if (window == null)
                return;
            window.depth = -1;
            windowOrderDirty = true;
        }

        public static void LowerWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowTable.current.Find(windowId);
            if (window == null)
                return;
            window.depth = 10000;
            windowOrderDirty = true;
        }

        public static void SetFocusedWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            focusedWindowId = windowId;
        }

        public static void ClearFocusedWindow()
        {
            GUIUtility.CheckGUICall();
            focusedWindowId = -1;
        }

        internal static int GetRunningWindowId()
        {
            GUIWindowRecord running = GUIWindowRecord.runningWindow;
            return running != null ? running.windowId : -1;
        }

        // The current table's windows, front first.
        public static System.Collections.ArrayList WindowsByDepth()
        {
            System.Collections.ArrayList list = new System.Collections.ArrayList(GUIWindowTable.current.windows.Values);
            list.Sort();
            return list;
        }

        // The front-most window under the pointer; the GUI matrix is left as the last test set it.
        public static GUIWindowRecord WindowUnderPointer()
        {
            Event e = Event.currentEvent;
            if (e == null)
                return null;
            foreach (GUIWindowRecord window in WindowsByDepth())
            {
                SetMatrix(window.matrix);
                if (window.rect.Contains(e.pointerPosition))
                    return window;
            }
            return null;
        }

        static GUIWindowRecord FocusedWindow()
        {
            return GUIWindowTable.current.windows[focusedWindowId] as GUIWindowRecord;
        }

        // The windows pass: selects the owner's table and gives the event to the window it is for.
        // The engine enters it by name with the event, 0, the windows' ID list and owner key 0.
        internal static void BeginWindows(Event unusedEvent, int unused, IDList list, int ownerKey)
        {
            GUIFlowGroup savedRoot, savedDetached;
            System.Collections.Generic.Stack<GUIFlowGroup> savedStack;
            SaveLayoutCache(out savedRoot, out savedStack, out savedDetached);
            Matrix4x4 matrix = GetMatrix();
            if (ownerKey == 0)
            {
                if (gameWindowTable == null)
                    gameWindowTable = new GUIWindowTable();
                GUIWindowTable.current = gameWindowTable;
            }
            else
            {
                GUIWindowTable.current = GUIWindowTable.ForOwner(ownerKey);
            }

            Event e = Event.currentEvent;
            EventType kind = e.kind;
            if (kind == EventType.Paint)
                return; // EndWindows draws them
            try
            {
                GUIWindowRecord target = null;
                switch (kind)
                {
                    case EventType.Measure:
                        foreach (GUIWindowRecord window in GUIWindowTable.current.windows.Values)
                            window.usedThisFrame = false;
                        break;
                    case EventType.PointerDown:
                        focusedWindowId = -1;
                        foreach (GUIWindowRecord window in WindowsByDepth())
                        {
                            SetMatrix(window.matrix);
                            if (window.rect.Contains(e.pointerPosition))
                            {
                                target = window;
                                focusedWindowId = window.windowId;
                                window.depth = -1;
                                break;
                            }
                        }
                        if (target != null || windowOrderDirty)
                        {
                            int depth = 0;
                            foreach (GUIWindowRecord window in WindowsByDepth())
                                window.depth = depth++;
                            windowOrderDirty = false;
                        }
                        break;
                    case EventType.PointerUp:
                    case EventType.PointerDrag:
                        target = GUIUtility.capturedControl == 0 ? WindowUnderPointer() : FocusedWindow();
                        break;
                    case EventType.DragHover:
                    case EventType.DragDrop:
                    case (EventType)15:
                        target = WindowUnderPointer();
                        break;
                    default:
                        target = FocusedWindow();
                        break;
                }
                if (target != null)
                {
                    bool measure = kind == EventType.Measure;
                    target.ApplyState();
                    IDList kept = GUIUtility.currentList;
                    GUIUtility.SelectIdList(list, target.windowId, true, measure, true);
                    try
                    {
                        target.Run();
                    }
                    finally
                    {
                        GUIUtility.SelectIdList(kept, 0, false, measure, false);
                    }
                    GUIUtility.SetDidGUIWindowsEatLastEvent(true);
                }
            }
            finally
            {
                SetMatrix(matrix);
                RestoreLayoutCache(savedRoot, savedStack, savedDetached);
            }
        }

        // Closes the windows at the end of the declaring pass: the layout event lays them out and
        // forgets the windows not declared since the previous one, the paint event draws them.
        internal static void EndWindows(IDList list)
        {
            GUIFlowGroup savedRoot, savedDetached;
            System.Collections.Generic.Stack<GUIFlowGroup> savedStack;
            SaveLayoutCache(out savedRoot, out savedStack, out savedDetached);
            try
            {
                ResetState();
                Event e = Event.currentEvent;
                EventType kind = e != null ? e.kind : EventType.Ignored;
                if (kind == EventType.Measure)
                    LayOutWindows(list);
                else if (kind == EventType.Paint)
                    PaintWindows(list);
            }
            finally
            {
                RestoreLayoutCache(savedRoot, savedStack, savedDetached);
            }
        }

        static void LayOutWindows(IDList list)
        {
            GUIWindowTable table = GUIWindowTable.current;
            System.Collections.Hashtable used = new System.Collections.Hashtable();
            IDList kept = GUIUtility.currentList;
            // A window function may declare windows: walk a copy.
            System.Collections.ArrayList windows = new System.Collections.ArrayList(table.windows.Values);
            try
            {
                foreach (GUIWindowRecord window in windows)
                {
                    if (!window.usedThisFrame)
                        continue;
                    GUIFlowOption[] options = window.fixedSize
                                                  ? new GUIFlowOption[] { GUIFlow.WidthExactly(window.rect.Width),
                                                                          GUIFlow.HeightExactly(window.rect.Height) }
                                                  : null;
                    GUIFlowUtility.BeginWindowLayout(window.windowId, window.style, options);
                    window.ApplyState();
                    GUIUtility.SelectIdList(list, window.windowId, true, true, true);
                    window.Run();
                    GUIFlowUtility.LayoutRoot();
                    used[window.windowId] = window;
                }
            }
            finally
            {
                GUIUtility.SelectIdList(kept, 0, false, true, false);
            }
            table.windows = used;
        }

        static void PaintWindows(IDList list)
        {
            System.Collections.ArrayList windows = WindowsByDepth();
            windows.Reverse();
            IDList kept = GUIUtility.currentList;
            Event e = Event.currentEvent;
            try
            {
                foreach (GUIWindowRecord window in windows)
                {
                    window.ApplyState();
                    bool under = window.rect.Contains(e.pointerPosition);
                    if (!ReferenceEquals(window.style, GUIStyle.emptyStyle))
                        window.style.Draw(window.rect, window.title, under, false, focusedWindowId == window.windowId, false);
                    if (under)
                        GUIUtility.pointerConsumed = true;
                    GUIUtility.SelectIdList(list, window.windowId, true, false, true);
                    window.Run();
                }
            }
            finally
            {
                GUIUtility.SelectIdList(kept, 0, false, false, false);
            }
        }

        // The layout's current cache fields, kept around the windows so the declaring behaviour's
        // layout carries on where it was.
        static void SaveLayoutCache(out GUIFlowGroup root, out System.Collections.Generic.Stack<GUIFlowGroup> stack,
                                    out GUIFlowGroup detached)
        {
            GUIFlowCache current = GUIFlowUtility.current;
            root = current.root;
            stack = current.groupStack;
            detached = current.detachedGroups;
        }

        static void RestoreLayoutCache(GUIFlowGroup root, System.Collections.Generic.Stack<GUIFlowGroup> stack,
                                       GUIFlowGroup detached)
        {
            GUIFlowCache current = GUIFlowUtility.current;
            current.root = root;
            current.groupStack = stack;
            current.detachedGroups = detached;
        }

        // Text fields. On this platform a field is edited through the on-screen keyboard: a press
        // in the field takes the focus and opens the keyboard with the field's text, each paint
        // copies the keyboard's text into the field, and the keyboard's finish raises the changed
        // flag once. Scripts pass back the text returned last time.

        const int kNoMaximum = -1;
        const char kDefaultMask = '*';
        static readonly GUIControlContent s_ShownSecret = new GUIControlContent();

        public static string TextEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, false);
        }

        // Multi-line, unlike the other single-text forms.
        public static string TextEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, true);
        }

        public static string TextEntry(Rect position, GUIControlContent content, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempTextImage(content.text, content.image);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, false, maxLength, style, null);
            return temp.text;
        }

        public static string TextBlockEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, true);
        }

        // Single-line, unlike the other text-block forms.
        public static string TextBlockEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, false);
        }

        static string TextEntryFor(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            GUIControlContent temp = GUIControlContent.TempText(text);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, multiline, maxLength, style, null);
            return temp.text;
        }

        public static string SecretEntry(Rect position, string secret, char maskChar)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength)
        {
            return SecretEntry(position, secret, maskChar, maxLength, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, GUIStyle style)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, style);
        }

        // Answers the old secret until the keyboard finishes, then the typed one.
        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempText(MaskForDisplay(secret, maskChar));
            bool keep = GetChanged();
            SetChanged(false);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop);
            TextEntryCore(position, id, temp, false, maxLength, style, secret, maskChar);
            string result = GetChanged() ? temp.text : secret;
            SetChanged(GetChanged() || keep);
            return result;
        }

        // What a secret field edits and shows: the mask while painting and on presses, otherwise the
        // secret itself.
        public static string MaskForDisplay(string secret, char maskChar)
        {
            Event e = Event.currentEvent;
            EventType kind = e != null ? e.kind : EventType.Ignored;
            if (kind != EventType.Paint && kind != EventType.PointerDown)
                return secret;
            return new string(maskChar, secret != null ? secret.Length : 0);
        }

        public static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secret)
        {
            TextEntryCore(position, id, content, multiline, maxLength, style, secret, kDefaultMask);
        }

        // Edits content's text in place; a secret field is drawn with maskChar in place of every
        // character, never in the clear.
        static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                  GUIStyle style, string secret, char maskChar)
        {
            if (content.text == null)
                content.text = "";
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckGUICall();
            GUITextFieldEditor editor =
                (GUITextFieldEditor)GUIUtility.ControlStateFor(typeof(GUITextFieldEditor), id);
            editor.content.text = content.text;
            editor.RememberUndo();
            editor.fieldRect = position;
            editor.style = style;
            editor.isMultiline = multiline;
            editor.controlId = id;
            // Keeps cut and copy away from a secret.
            editor.isSecret = secret != null;
            editor.ClampIndexes();

            Event e = Event.currentEvent;
            switch (e.kind)
            {
                case EventType.PointerDown:
                    if (!position.Contains(e.pointerPosition))
                        break;
                    GUIUtility.capturedControl = id;
                    if (GUIUtility.keyboardFocusControl != id)
                        GUIUtility.keyboardFocusControl = id;
                    editor.screenKeyboard =
                        iPhoneKeyboard.Show(secret ?? content.text, 0, true, multiline, secret != null);
                    e.Consume();
                    break;
                case EventType.Paint:
                    iPhoneKeyboard keyboard = editor.screenKeyboard;
                    if (keyboard != null)
                    {
                        string typed = keyboard.text ?? "";
                        if (maxLength >= 0 && typed.Length > maxLength)
                            typed = typed.Substring(0, maxLength);
                        content.text = typed;
                        if (keyboard.done)
                        {
                            editor.screenKeyboard = null;
                            SetChanged(true);
                        }
                    }
                    GUIControlContent shown = content;
                    if (secret != null)
                    {
                        s_ShownSecret.text = new string(maskChar, content.text.Length);
                        s_ShownSecret.image = content.image;
                        shown = s_ShownSecret;
                    }
                    // The editor holds what the field shows.
                    editor.content.text = shown.text;
                    style.Draw(position, shown, id, false);
                    break;
            }
        }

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

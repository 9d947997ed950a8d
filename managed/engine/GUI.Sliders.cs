// The immediate-mode GUI's sliders and scrollbars, and the page-step clock they share.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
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
    }
}

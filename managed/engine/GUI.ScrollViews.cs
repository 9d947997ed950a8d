// The immediate-mode GUI's groups and scroll views.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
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
    }
}

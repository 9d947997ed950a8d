// One slider or scrollbar track handling one event: pressing the thumb starts a drag, pressing the
// track jumps the thumb there (sliders) or pages by 0.9 of the thumb's size (scrollbars, repeated
// while held), dragging moves the value by the pointer's travel. Built afresh for every call; the
// drag survives between events in the control's SliderDragState. Main thread, inside GUI passes.

namespace OrvikEngine
{
    internal struct SliderHandler
    {
        // Page steps repeat this long after the press, then at most this often.
        internal const double kFirstPageStepDelay = 0.25;
        internal const double kPageStepInterval = 0.03;

        readonly Rect m_Position;
        readonly float m_CurrentValue;
        readonly float m_Size;
        readonly float m_Start;
        readonly float m_End;
        readonly GUIStyle m_SliderStyle;
        readonly GUIStyle m_ThumbStyle;
        readonly bool m_Horizontal;
        readonly int m_Id;
        Rect m_ThumbRect;
        bool m_HasThumbRect;

        internal SliderHandler(Rect position, float currentValue, float size, float start, float end,
                               GUIStyle sliderStyle, GUIStyle thumbStyle, bool horizontal, int id)
        {
            m_Position = position;
            m_CurrentValue = currentValue;
            m_Size = size;
            m_Start = start;
            m_End = end;
            m_SliderStyle = sliderStyle;
            m_ThumbStyle = thumbStyle;
            m_Horizontal = horizontal;
            m_Id = id;
            m_ThumbRect = new Rect(0, 0, 0, 0);
            m_HasThumbRect = false;
        }

        internal float Handle()
        {
            if (m_SliderStyle == null || m_ThumbStyle == null)
                return m_CurrentValue;
            switch (Event.currentEvent.KindForControl(m_Id))
            {
                case EventType.PointerDown:
                    return OnPointerDown();
                case EventType.PointerDrag:
                    return OnPointerDrag();
                case EventType.PointerUp:
                    return OnPointerUp();
                case EventType.Paint:
                    return OnPaint();
                default:
                    return m_CurrentValue;
            }
        }

        float OnPointerDown()
        {
            Event e = Event.currentEvent;
            if (!m_Position.Contains(e.pointerPosition) || m_Start == m_End)
                return m_CurrentValue;
            GUI.SetPageStepDirection(0);
            GUIUtility.capturedControl = m_Id;
            e.Consume();
            if (ThumbHitRect().Contains(e.pointerPosition))
            {
                StartDragging(ClampedCurrentValue());
                return m_CurrentValue;
            }
            GUI.SetChanged(true);
            if (SupportsPageSteps())
            {
                DragState().dragging = false;
                GUI.SetNextPageStepTime(GUI.PageStepNow() + kFirstPageStepDelay);
                GUI.SetPageStepDirection(PointerSide());
                return PageStepValue();
            }
            float value = ValueAtPointer();
            StartDragging(value);
            return Clamp(value);
        }

        float OnPointerDrag()
        {
            if (GUIUtility.capturedControl != m_Id)
                return m_CurrentValue;
            SliderDragState drag = DragState();
            if (!drag.dragging)
                return m_CurrentValue;
            GUI.SetChanged(true);
            Event.currentEvent.Consume();
            return Clamp(drag.dragStartValue + (PointerOffset() - drag.dragStartPosition) / PixelsPerValue());
        }

        float OnPointerUp()
        {
            if (GUIUtility.capturedControl == m_Id)
            {
                Event.currentEvent.Consume();
                GUIUtility.capturedControl = 0;
            }
            return m_CurrentValue;
        }

        float OnPaint()
        {
            m_SliderStyle.Draw(m_Position, GUIControlContent.emptyContent, m_Id, false);
            m_ThumbStyle.Draw(ThumbRect(), GUIControlContent.emptyContent, m_Id, false);
            Vector2 pointer = Event.currentEvent.pointerPosition;
            if (GUIUtility.capturedControl != m_Id || !m_Position.Contains(pointer) || m_Start == m_End)
                return m_CurrentValue;
            if (ThumbRect().Contains(pointer))
            {
                // Paging stops once the thumb has reached the pointer.
                if (GUI.GetPageStepDirection() != 0)
                    GUIUtility.capturedControl = 0;
                return m_CurrentValue;
            }
            GUI.InternalRepaintEditorWindow();
            double now = GUI.PageStepNow();
            if (now < GUI.GetNextPageStepTime())
                return m_CurrentValue;
            if (PointerSide() != GUI.GetPageStepDirection())
                return m_CurrentValue;
            GUI.SetNextPageStepTime(now + kPageStepInterval);
            if (!SupportsPageSteps())
                return ClampedCurrentValue();
            DragState().dragging = false;
            GUI.SetChanged(true);
            return PageStepValue();
        }

        SliderDragState DragState()
        {
            return (SliderDragState)GUIUtility.ControlStateFor(typeof(SliderDragState), m_Id);
        }

        void StartDragging(float value)
        {
            SliderDragState drag = DragState();
            drag.dragStartPosition = PointerOffset();
            drag.dragStartValue = value;
            drag.dragging = true;
        }

        float MinValue()
        {
            return System.Math.Min(m_Start, m_End);
        }

        float MaxValue()
        {
            return System.Math.Max(m_Start, m_End) - m_Size;
        }

        // The lower bound wins when the range is smaller than the size.
        float Clamp(float value)
        {
            float min = MinValue();
            if (value < min)
                return min;
            float max = MaxValue();
            return value > max ? max : value;
        }

        float ClampedCurrentValue()
        {
            return Clamp(m_CurrentValue);
        }

        float ThumbSize()
        {
            if (m_Horizontal)
            {
                float fixedWidth = m_ThumbStyle.forcedWidth;
                return fixedWidth != 0 ? fixedWidth
                                       : m_ThumbStyle.paddingInsets.left + m_ThumbStyle.paddingInsets.right;
            }
            float fixedHeight = m_ThumbStyle.forcedHeight;
            return fixedHeight != 0 ? fixedHeight
                                    : m_ThumbStyle.paddingInsets.top + m_ThumbStyle.paddingInsets.bottom;
        }

        // Negative when the values run backwards.
        float PixelsPerValue()
        {
            GUIStyle s = m_SliderStyle;
            if (m_Horizontal)
                return (m_Position.Width - s.paddingInsets.left - s.paddingInsets.right - ThumbSize()) /
                       (m_End - m_Start);
            return (m_Position.Height - s.paddingInsets.top - s.paddingInsets.bottom - ThumbSize()) /
                   (m_End - m_Start);
        }

        // The pointer along the track, from the track's start.
        float PointerOffset()
        {
            Vector2 pointer = Event.currentEvent.pointerPosition;
            return m_Horizontal ? pointer.x - m_Position.X : pointer.y - m_Position.Y;
        }

        float ValueAtPointer()
        {
            Rect thumb = ThumbRect();
            float thumbLength = m_Horizontal ? thumb.Width : thumb.Height;
            return (PointerOffset() - thumbLength * 0.5f) / PixelsPerValue() + m_Start - m_Size * 0.5f;
        }

        internal Rect ThumbRect()
        {
            if (!m_HasThumbRect)
            {
                m_ThumbRect = CalculateThumbRect();
                m_HasThumbRect = true;
            }
            return m_ThumbRect;
        }

        Rect CalculateThumbRect()
        {
            GUIStyle s = m_SliderStyle;
            int left = s.paddingInsets.left, right = s.paddingInsets.right;
            int top = s.paddingInsets.top, bottom = s.paddingInsets.bottom;
            float ppv = PixelsPerValue();
            float value = ClampedCurrentValue();
            float thumbSize = ThumbSize();
            // A reversed range measures from the thumb's far end.
            bool forward = m_Start < m_End;
            float along = forward ? (value - m_Start) * ppv : (value + m_Size - m_Start) * ppv;
            float length = forward ? m_Size * ppv + thumbSize : m_Size * -ppv + thumbSize;
            if (m_Horizontal)
                return new Rect(along + m_Position.X + left, m_Position.Y + top, length,
                                m_Position.Height - top - bottom);
            return new Rect(m_Position.X + left, along + m_Position.Y + top, m_Position.Width - left - right, length);
        }

        // The thumb widened to at least 12 by 12 pixels, so that thin thumbs can be hit.
        Rect ThumbHitRect()
        {
            Rect r = ThumbRect();
            if (r.Width < 12)
            {
                r.X -= (12 - r.Width) / 2;
                r.Width = 12;
            }
            if (r.Height < 12)
            {
                r.Y -= (12 - r.Height) / 2;
                r.Height = 12;
            }
            return r;
        }

        float ThumbFarEdge()
        {
            Rect thumb = ThumbRect();
            return m_Horizontal ? thumb.X + thumb.Width - m_Position.X : thumb.Y + thumb.Height - m_Position.Y;
        }

        // Which side of the thumb the pointer is on, both in the event's own coordinates, so that it
        // holds inside groups and scrolled views too.
        int PointerSide()
        {
            Rect thumb = ThumbRect();
            Vector2 pointer = Event.currentEvent.pointerPosition;
            return (m_Horizontal ? thumb.X < pointer.x : thumb.Y < pointer.y) ? 1 : -1;
        }

        bool SupportsPageSteps()
        {
            return m_Size != 0 && GUI.get_usePageScrollbars();
        }

        float PageStepValue()
        {
            float sign = m_End >= m_Start ? 1f : -1f;
            float step = m_Size * 0.9f * sign;
            return Clamp(ThumbFarEdge() < PointerOffset() ? m_CurrentValue + step : m_CurrentValue - step);
        }
    }
}

// The layout group of a scroll view: its content may be larger than the view. It can shrink to
// 32 pixels either way and decides from the placed size whether the scrollbars take room.

namespace OrvikEngine
{
    public class GUIFlowScrollGroup : GUIFlowGroup
    {
        const float kSmallestSide = 32f;

        public GUIStyle horizontalBarStyle;
        public GUIStyle verticalBarStyle;
        public float measuredMinWidth;
        public float measuredMaxWidth;
        public float measuredMinHeight;
        public float measuredMaxHeight;
        // The size of the scrolled content area handed to the scroll view.
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool hasHorizontalBar;
        public bool alwaysShowVerticalBar;

        public GUIFlowScrollGroup()
        {
        }

        static float BarWidth(GUIStyle bar)
        {
            return bar != null ? GUIFlowStyle.FixedWidth(bar) + GUIFlowStyle.Margin(bar).left : 0f;
        }

        static float BarHeight(GUIStyle bar)
        {
            return bar != null ? GUIFlowStyle.FixedHeight(bar) + GUIFlowStyle.Margin(bar).top : 0f;
        }

        public override void MeasureWidth()
        {
            float savedMin = minWidth, savedMax = maxWidth;
            if (allowHorizontalScroll)
                minWidth = maxWidth = 0f;
            base.MeasureWidth();
            measuredMinWidth = minWidth;
            measuredMaxWidth = maxWidth;
            if (minWidth > kSmallestSide)
                minWidth = kSmallestSide;
            if (allowHorizontalScroll)
            {
                if (savedMin != 0f)
                    minWidth = savedMin;
                if (savedMax != 0f)
                {
                    maxWidth = savedMax;
                    widthStretch = 0;
                }
            }
        }

        public override void PlaceHorizontal(float x, float width)
        {
            float clientRoom = width;
            if (alwaysShowVerticalBar)
                clientRoom -= BarWidth(verticalBarStyle);
            if (allowHorizontalScroll && clientRoom < measuredMinWidth)
            {
                hasHorizontalBar = true;
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
                base.PlaceHorizontal(x, measuredMinWidth);
                rect.Width = width;
                clientWidth = measuredMinWidth;
                return;
            }
            hasHorizontalBar = false;
            if (allowHorizontalScroll)
            {
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
            }
            base.PlaceHorizontal(x, clientRoom);
            rect.Width = width;
            clientWidth = clientRoom;
        }

        public override void MeasureHeight()
        {
            float savedMin = minHeight, savedMax = maxHeight;
            minHeight = maxHeight = 0f;
            base.MeasureHeight();
            measuredMinHeight = minHeight;
            measuredMaxHeight = maxHeight;
            if (hasHorizontalBar)
            {
                float bar = BarHeight(horizontalBarStyle);
                minHeight += bar;
                maxHeight += bar;
            }
            if (minHeight > kSmallestSide)
                minHeight = kSmallestSide;
            if (savedMin != 0f)
                minHeight = savedMin;
            if (savedMax != 0f)
            {
                maxHeight = savedMax;
                heightStretch = 0;
            }
        }

        public override void PlaceVertical(float y, float height)
        {
            float clientRoom = height;
            if (hasHorizontalBar)
                clientRoom -= BarHeight(horizontalBarStyle);
            if (clientRoom < measuredMinHeight)
            {
                if (!hasHorizontalBar && !alwaysShowVerticalBar)
                {
                    // The vertical bar now takes width: place the content again at the narrower
                    // width, which may bring a horizontal bar and other heights.
                    float width = rect.Width;
                    clientWidth = rect.Width - BarWidth(verticalBarStyle);
                    if (clientWidth < measuredMinWidth)
                        clientWidth = measuredMinWidth;
                    PlaceHorizontal(rect.X, clientWidth);
                    MeasureHeight();
                    rect.Width = width;
                }
                float savedMin = minHeight, savedMax = maxHeight;
                minHeight = measuredMinHeight;
                maxHeight = measuredMaxHeight;
                base.PlaceVertical(y, measuredMinHeight);
                minHeight = savedMin;
                maxHeight = savedMax;
                rect.Height = height;
                clientHeight = measuredMinHeight;
                return;
            }
            minHeight = measuredMinHeight;
            maxHeight = measuredMaxHeight;
            base.PlaceVertical(y, clientRoom);
            rect.Height = height;
            clientHeight = clientRoom;
        }
    }
}

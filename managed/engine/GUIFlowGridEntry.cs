// A layout entry for a grid of equal cells (toolbars, selection grids): cell sizes come from the
// style's fixed size, else from the options, else from the largest content; the gaps between
// cells are the larger of the style's facing margins.

namespace OrvikEngine
{
    public class GUIFlowGridEntry : GUIFlowEntry
    {
        public int cellCount;
        public int columns;
        // -1 = still to be computed.
        public float minCellWidth = -1f;
        public float maxCellWidth = -1f;
        public float minCellHeight = -1f;
        public float maxCellHeight = -1f;

        public GUIFlowGridEntry(GUIControlContent[] contents, int columns, GUIStyle style, GUIFlowOption[] options)
            : base(0f, 0f, 0f, 0f, GUIFlowStyle.Empty)
        {
            cellCount = contents.Length;
            this.columns = columns;
            ApplyStyle(style ?? GUIFlowStyle.Empty);
            ApplyOptions(options);
            if (this.columns == 0 || cellCount == 0)
                return;

            GUIStyle own = this.style;
            GUIEdgeInsets margin = GUIFlowStyle.Margin(own);
            float horizontalGaps = Mathf.Max(margin.left, margin.right) * (this.columns - 1);
            float verticalGaps = Mathf.Max(margin.top, margin.bottom) * (RowCount - 1);
            float fixedWidth = GUIFlowStyle.FixedWidth(own), fixedHeight = GUIFlowStyle.FixedHeight(own);
            if (fixedWidth != 0f)
                minCellWidth = maxCellWidth = fixedWidth;
            if (fixedHeight != 0f)
                minCellHeight = maxCellHeight = fixedHeight;
            if (minCellWidth == -1f)
            {
                if (minWidth != 0f)
                    minCellWidth = (minWidth - horizontalGaps) / this.columns;
                if (maxWidth != 0f)
                    maxCellWidth = (maxWidth - horizontalGaps) / this.columns;
            }
            if (minCellHeight == -1f)
            {
                if (minHeight != 0f)
                    minCellHeight = (minHeight - verticalGaps) / RowCount;
                if (maxHeight != 0f)
                    maxCellHeight = (maxHeight - verticalGaps) / RowCount;
            }
            if (minCellWidth == -1f || maxCellWidth == -1f || minCellHeight == -1f || maxCellHeight == -1f)
            {
                float largestWidth = 0f, largestHeight = 0f;
                foreach (GUIControlContent content in contents)
                {
                    Vector2 size = GUIFlowStyle.ContentSize(own, content);
                    largestWidth = Mathf.Max(largestWidth, size.x);
                    largestHeight = Mathf.Max(largestHeight, size.y);
                }
                if (minCellWidth == -1f)
                    minCellWidth = maxCellWidth == -1f ? largestWidth : Mathf.Min(largestWidth, maxCellWidth);
                if (maxCellWidth == -1f)
                    maxCellWidth = minCellWidth == -1f ? largestWidth : Mathf.Max(largestWidth, minCellWidth);
                if (minCellHeight == -1f)
                    minCellHeight = maxCellHeight == -1f ? largestHeight : Mathf.Min(largestHeight, maxCellHeight);
                if (maxCellHeight == -1f)
                    maxCellHeight = minCellHeight == -1f ? largestHeight : Mathf.Max(largestHeight, minCellHeight);
            }
            minWidth = minCellWidth * this.columns + horizontalGaps;
            maxWidth = maxCellWidth * this.columns + horizontalGaps;
            minHeight = minCellHeight * RowCount + verticalGaps;
            maxHeight = maxCellHeight * RowCount + verticalGaps;
        }

        public int RowCount
        {
            get { return cellCount / columns + (cellCount % columns != 0 ? 1 : 0); }
        }

        // Records a grid while the layout records and hands its rect out in the events after.
        public static Rect RequestGridRect(GUIControlContent[] contents, int columns, GUIStyle style,
                                           GUIFlowOption[] options)
        {
            EventType kind = GUIFlowUtility.CurrentKind();
            if (kind == EventType.Measure)
            {
                GUIFlowUtility.current.root.Add(new GUIFlowGridEntry(contents, columns, style, options));
                return new Rect(0, 0, 0, 0);
            }
            if (kind == EventType.Consumed)
                return placeholderRect;
            return GUIFlowUtility.current.root.GetNext().rect;
        }
    }
}

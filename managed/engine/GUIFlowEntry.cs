// One entry of the automatic layout: what a control asked for (its style, its width and height
// range, how eagerly it takes extra room) and, once placed, its rect. Groups are entries too.
// Widths are measured and placed for the whole tree before any height, so a height may follow the
// width an entry got.
using System.Globalization;

namespace OrvikEngine
{
    public class GUIFlowEntry
    {
        GUIStyle m_Style;
        public float minWidth;
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        // Weights with which the entry takes room beyond its maximum; 0 = never.
        public int widthStretch;
        public int heightStretch;

        // What requests answer when there is no rect to hand out (while recording).
        public static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        // Indentation of the text form of nested groups.
        public static int describeIndent;

        public GUIFlowEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
        }

        public GUIFlowEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                            GUIFlowOption[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        // Never null: a missing style is the empty style. Setting it takes the style's stretch rules.
        public GUIStyle style
        {
            get { return m_Style; }
            set { ApplyStyle(value ?? GUIFlowStyle.Empty); }
        }

        // A fixed size never stretches; otherwise the style's stretch flags decide.
        public virtual void ApplyStyle(GUIStyle style)
        {
            widthStretch = GUIFlowStyle.FixedWidth(style) != 0f ? 0 : (GUIFlowStyle.StretchWidth(style) ? 1 : 0);
            heightStretch = GUIFlowStyle.FixedHeight(style) != 0f ? 0 : (GUIFlowStyle.StretchHeight(style) ? 1 : 0);
            m_Style = style;
        }

        // Options apply in order, a later one overriding an earlier one; then a maximum below its
        // minimum is raised to it, except a maximum of 0, which means "none". A null array changes
        // nothing at all.
        public virtual void ApplyOptions(GUIFlowOption[] options)
        {
            if (options == null)
                return;
            foreach (GUIFlowOption option in options)
            {
                switch (option.kind)
                {
                    case GUIFlowOptionKind.WidthFixed:
                        maxWidth = minWidth = (float)option.value;
                        widthStretch = 0;
                        break;
                    case GUIFlowOptionKind.HeightFixed:
                        maxHeight = minHeight = (float)option.value;
                        heightStretch = 0;
                        break;
                    case GUIFlowOptionKind.WidthMin:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUIFlowOptionKind.WidthMax:
                        maxWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            minWidth = maxWidth;
                        widthStretch = 0;
                        break;
                    case GUIFlowOptionKind.HeightMin:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUIFlowOptionKind.HeightMax:
                        maxHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            minHeight = maxHeight;
                        heightStretch = 0;
                        break;
                    case GUIFlowOptionKind.WidthStretch:
                        widthStretch = (int)option.value;
                        break;
                    case GUIFlowOptionKind.HeightStretch:
                        heightStretch = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0f && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0f && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        public virtual void PlaceVertical(float y, float height)
        {
            rect.Y = y;
            rect.Height = height;
        }

        public virtual void PlaceHorizontal(float x, float width)
        {
            rect.X = x;
            rect.Width = width;
        }

        // A plain entry's sizes are final when it is recorded.
        public virtual void MeasureHeight()
        {
        }

        public virtual void MeasureWidth()
        {
        }

        public virtual GUIEdgeInsets GetMargin()
        {
            return GUIFlowStyle.Margin(m_Style);
        }

        public override string ToString()
        {
            string name = m_Style != null ? GUIFlowStyle.Name(m_Style) : "none";
            return new string(' ', describeIndent) +
                   string.Format(CultureInfo.InvariantCulture, "{0} {1}: x {2}..{3}, y {4}..{5}, w {6}-{7}{8}, h {9}-{10}{11}",
                                 name, GetType().Name, rect.X, rect.X + rect.Width, rect.Y, rect.Y + rect.Height,
                                 minWidth, maxWidth, widthStretch != 0 ? "+" : "", minHeight, maxHeight,
                                 heightStretch != 0 ? "+" : "");
        }
    }
}

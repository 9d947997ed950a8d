// A layout group: an entry holding an ordered list of entries that it stacks top to bottom
// (vertical) or left to right. It measures its entries (width for the whole tree first, then
// height) and places them; while the controls replay their requests it hands the recorded entries
// out again, one by one. Gap entries (spaces) never contribute margins.
using System;
using System.Collections.Generic;
using System.Text;

namespace OrvikEngine
{
    public class GUIFlowGroup : GUIFlowEntry
    {
        public List<GUIFlowEntry> entries = new List<GUIFlowEntry>();
        // The group's outer margin: its style's, or for an unstyled group the margins its edge
        // children share, which then count outside the group instead of inside.
        public RectOffset ownMargin = new RectOffset();
        public bool isVertical = true;
        // Children are placed from 0 instead of from the group's own position (areas, windows).
        public bool resetOrigin;
        public float spacing;
        public bool isWindowRoot;
        public int windowId = -1;
        // The next entry handed out while replaying.
        public int cursor;
        public int widthStretchSum = 100;
        public int heightStretchSum = 100;
        public bool heightOptionGiven;
        public bool widthOptionGiven;
        // The extent of the entries alone, without padding, from the last measure.
        public float contentMinWidth = 100f;
        public float contentMaxWidth = 100f;
        public float contentMinHeight = 100f;
        public float contentMaxHeight = 100f;

        public GUIFlowGroup()
            : base(0f, 0f, 0f, 0f, GUIFlowStyle.Empty)
        {
        }

        public GUIFlowGroup(GUIStyle style, GUIFlowOption[] options)
            : base(0f, 0f, 0f, 0f, style)
        {
            if (options != null)
                ApplyOptions(options);
            CopyMargin(this.style);
        }

        void CopyMargin(GUIStyle from)
        {
            RectOffset margin = GUIFlowStyle.Margin(from);
            ownMargin.m_Left = margin.m_Left;
            ownMargin.m_Right = margin.m_Right;
            ownMargin.m_Top = margin.m_Top;
            ownMargin.m_Bottom = margin.m_Bottom;
        }

        public override void ApplyStyle(GUIStyle style)
        {
            base.ApplyStyle(style);
            CopyMargin(style);
        }

        public override void ApplyOptions(GUIFlowOption[] options)
        {
            base.ApplyOptions(options);
            if (options == null)
                return;
            foreach (GUIFlowOption option in options)
            {
                switch (option.kind)
                {
                    case GUIFlowOptionKind.WidthFixed:
                    case GUIFlowOptionKind.WidthMin:
                    case GUIFlowOptionKind.WidthMax:
                        widthOptionGiven = true;
                        break;
                    case GUIFlowOptionKind.HeightFixed:
                    case GUIFlowOptionKind.HeightMin:
                    case GUIFlowOptionKind.HeightMax:
                        heightOptionGiven = true;
                        break;
                    case GUIFlowOptionKind.GroupSpacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        public override RectOffset GetMargin()
        {
            return ownMargin;
        }

        public void Add(GUIFlowEntry entry)
        {
            entries.Add(entry);
        }

        public void ResetCursor()
        {
            cursor = 0;
        }

        // The next recorded entry; asking past the last one means the GUI code made other layout
        // calls than while recording.
        public GUIFlowEntry GetNext()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException("Layout entry " + cursor + " was asked for, but the group recorded only " +
                                        entries.Count + " entries; the event was " + GUIFlowUtility.CurrentKind() +
                                        ". The GUI code must make the same layout calls in every event.");
        }

        // The rect of the entry handed out last.
        public Rect GetLast()
        {
            if (cursor == 0)
            {
                Debug.ReportError("No layout entry has been handed out yet, so there is no last rect.");
                return placeholderRect;
            }
            if (cursor > entries.Count)
            {
                Debug.ReportError("The last layout entry " + cursor + " is past the group's " + entries.Count +
                                  " entries in event " + GUIFlowUtility.CurrentKind() + ".");
                return placeholderRect;
            }
            return entries[cursor - 1].rect;
        }

        static bool IsGap(GUIFlowEntry entry)
        {
            return ReferenceEquals(entry.style, GUIFlowUtility.gapStyle);
        }

        bool IsUnstyled
        {
            get { return ReferenceEquals(style, GUIFlowStyle.Empty); }
        }

        public override void MeasureWidth()
        {
            RectOffset padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (count == 0)
            {
                minWidth = maxWidth = padding.m_Left + padding.m_Right;
                return;
            }
            contentMinWidth = contentMaxWidth = 0f;
            widthStretchSum = 0;
            int left = 0, right = 0;
            if (isVertical)
            {
                bool first = true;
                for (int i = 0; i < count; ++i)
                {
                    GUIFlowEntry entry = entries[i];
                    entry.MeasureWidth();
                    RectOffset m = entry.GetMargin();
                    if (!IsGap(entry))
                    {
                        if (first)
                        {
                            left = m.m_Left;
                            right = m.m_Right;
                            first = false;
                        }
                        else
                        {
                            left = Mathf.Min(left, m.m_Left);
                            right = Mathf.Min(right, m.m_Right);
                        }
                        contentMinWidth = Mathf.Max(contentMinWidth, entry.minWidth + m.m_Left + m.m_Right);
                        contentMaxWidth = Mathf.Max(contentMaxWidth, entry.maxWidth + m.m_Left + m.m_Right);
                    }
                    widthStretchSum += entry.widthStretch;
                }
                // The margin all children share moves out of the content.
                contentMinWidth -= left + right;
                contentMaxWidth -= left + right;
            }
            else
            {
                int last = 0;
                bool first = true;
                for (int i = 0; i < count; ++i)
                {
                    GUIFlowEntry entry = entries[i];
                    entry.MeasureWidth();
                    RectOffset m = entry.GetMargin();
                    if (IsGap(entry))
                    {
                        contentMinWidth += entry.minWidth;
                        contentMaxWidth += entry.maxWidth;
                    }
                    else
                    {
                        int gap = first ? 0 : Mathf.Max(last, m.m_Left);
                        first = false;
                        contentMinWidth += entry.minWidth + spacing + gap;
                        contentMaxWidth += entry.maxWidth + spacing + gap;
                        last = m.m_Right;
                    }
                    widthStretchSum += entry.widthStretch;
                }
                contentMinWidth -= spacing;
                contentMaxWidth -= spacing;
                left = entries[0].GetMargin().m_Left;
                right = last;
            }

            int padLeft, padRight;
            if (!IsUnstyled || heightOptionGiven)
            {
                padLeft = Mathf.Max(padding.m_Left, left);
                padRight = Mathf.Max(padding.m_Right, right);
            }
            else
            {
                ownMargin.m_Left = left;
                ownMargin.m_Right = right;
                padLeft = padRight = 0;
            }
            minWidth = Mathf.Max(minWidth, contentMinWidth + padLeft + padRight);
            if (maxWidth == 0f)
            {
                widthStretch += widthStretchSum + (GUIFlowStyle.StretchWidth(style) ? 1 : 0);
                maxWidth = contentMaxWidth + padLeft + padRight;
            }
            else
            {
                widthStretch = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            float fixedWidth = GUIFlowStyle.FixedWidth(style);
            if (fixedWidth != 0f)
            {
                minWidth = maxWidth = fixedWidth;
                widthStretch = 0;
            }
        }

        public override void MeasureHeight()
        {
            RectOffset padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (count == 0)
            {
                minHeight = maxHeight = padding.m_Top + padding.m_Bottom;
                return;
            }
            contentMinHeight = contentMaxHeight = 0f;
            heightStretchSum = 0;
            int top = 0, bottom = 0;
            if (isVertical)
            {
                int last = 0;
                bool first = true;
                for (int i = 0; i < count; ++i)
                {
                    GUIFlowEntry entry = entries[i];
                    entry.MeasureHeight();
                    RectOffset m = entry.GetMargin();
                    if (IsGap(entry))
                    {
                        contentMinHeight += entry.minHeight;
                        contentMaxHeight += entry.maxHeight;
                    }
                    else
                    {
                        int gap = first ? 0 : Mathf.Max(last, m.m_Top);
                        first = false;
                        contentMinHeight += entry.minHeight + spacing + gap;
                        contentMaxHeight += entry.maxHeight + spacing + gap;
                        last = m.m_Bottom;
                    }
                    heightStretchSum += entry.heightStretch;
                }
                contentMinHeight -= spacing;
                contentMaxHeight -= spacing;
                top = entries[0].GetMargin().m_Top;
                bottom = last;
            }
            else
            {
                // Across a row the content keeps the tallest entry with its margins.
                bool first = true;
                for (int i = 0; i < count; ++i)
                {
                    GUIFlowEntry entry = entries[i];
                    entry.MeasureHeight();
                    RectOffset m = entry.GetMargin();
                    if (!IsGap(entry))
                    {
                        if (first)
                        {
                            top = m.m_Top;
                            bottom = m.m_Bottom;
                            first = false;
                        }
                        else
                        {
                            top = Mathf.Min(top, m.m_Top);
                            bottom = Mathf.Min(bottom, m.m_Bottom);
                        }
                        contentMinHeight = Mathf.Max(contentMinHeight, entry.minHeight + m.m_Top + m.m_Bottom);
                        contentMaxHeight = Mathf.Max(contentMaxHeight, entry.maxHeight + m.m_Top + m.m_Bottom);
                    }
                    heightStretchSum += entry.heightStretch;
                }
            }

            int padTop, padBottom;
            if (!IsUnstyled || widthOptionGiven)
            {
                padTop = Mathf.Max(padding.m_Top, top);
                padBottom = Mathf.Max(padding.m_Bottom, bottom);
            }
            else
            {
                ownMargin.m_Top = top;
                ownMargin.m_Bottom = bottom;
                padTop = padBottom = 0;
            }
            minHeight = Mathf.Max(minHeight, contentMinHeight + padTop + padBottom);
            if (maxHeight == 0f)
            {
                heightStretch += heightStretchSum + (GUIFlowStyle.StretchHeight(style) ? 1 : 0);
                maxHeight = contentMaxHeight + padTop + padBottom;
            }
            else
            {
                heightStretch = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            float fixedHeight = GUIFlowStyle.FixedHeight(style);
            if (fixedHeight != 0f)
            {
                minHeight = maxHeight = fixedHeight;
                heightStretch = 0;
            }
        }

        public override void PlaceHorizontal(float x, float width)
        {
            base.PlaceHorizontal(x, width);
            if (resetOrigin)
                x = 0f;
            RectOffset padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (isVertical)
            {
                if (!IsUnstyled)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        RectOffset m = entry.GetMargin();
                        int l = Mathf.Max(m.m_Left, padding.m_Left);
                        float entryWidth = width - Mathf.Max(m.m_Right, padding.m_Right) - l;
                        entry.PlaceHorizontal(x + l, FitCross(entryWidth, entry.widthStretch, entry.minWidth, entry.maxWidth));
                    }
                }
                else
                {
                    float x0 = x - ownMargin.m_Left;
                    float w0 = width + ownMargin.m_Left + ownMargin.m_Right;
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        RectOffset m = entry.GetMargin();
                        float entryWidth = w0 - (m.m_Left + m.m_Right);
                        entry.PlaceHorizontal(x0 + m.m_Left,
                                              FitCross(entryWidth, entry.widthStretch, entry.minWidth, entry.maxWidth));
                    }
                }
                return;
            }

            if (!IsUnstyled)
            {
                int pl = padding.m_Left, pr = padding.m_Right;
                if (count > 0)
                {
                    pl = Mathf.Max(pl, entries[0].GetMargin().m_Left);
                    pr = Mathf.Max(pr, entries[count - 1].GetMargin().m_Right);
                }
                x += pl;
                width -= pr + pl;
            }
            float available = width - spacing * (count - 1);
            float t = 0f;
            if (contentMinWidth != contentMaxWidth)
                t = Mathf.Clamp((available - contentMinWidth) / (contentMaxWidth - contentMinWidth), 0f, 1f);
            float extra = 0f;
            if (contentMaxWidth < available && widthStretchSum > 0)
                extra = (available - contentMaxWidth) / widthStretchSum;
            int last = 0;
            bool first = true;
            for (int i = 0; i < count; ++i)
            {
                GUIFlowEntry entry = entries[i];
                float w = Mathf.Lerp(entry.minWidth, entry.maxWidth, t) + extra * entry.widthStretch;
                if (!IsGap(entry))
                {
                    RectOffset m = entry.GetMargin();
                    int l = first ? 0 : m.m_Left;
                    first = false;
                    x += Mathf.Max(last, l);
                    last = m.m_Right;
                }
                // Placed positions are whole pixels; the running x stays unrounded.
                entry.PlaceHorizontal(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        public override void PlaceVertical(float y, float height)
        {
            base.PlaceVertical(y, height);
            int count = entries.Count;
            if (count == 0)
                return;
            if (resetOrigin)
                y = 0f;
            RectOffset padding = GUIFlowStyle.Padding(style);
            if (!isVertical)
            {
                if (!IsUnstyled)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        RectOffset m = entry.GetMargin();
                        int t = Mathf.Max(m.m_Top, padding.m_Top);
                        float entryHeight = height - Mathf.Max(m.m_Bottom, padding.m_Bottom) - t;
                        entry.PlaceVertical(y + t, FitCross(entryHeight, entry.heightStretch, entry.minHeight, entry.maxHeight));
                    }
                }
                else
                {
                    float y0 = y - ownMargin.m_Top;
                    float h0 = height + ownMargin.m_Top + ownMargin.m_Bottom;
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        RectOffset m = entry.GetMargin();
                        float entryHeight = h0 - (m.m_Top + m.m_Bottom);
                        entry.PlaceVertical(y0 + m.m_Top,
                                            FitCross(entryHeight, entry.heightStretch, entry.minHeight, entry.maxHeight));
                    }
                }
                return;
            }

            if (!IsUnstyled)
            {
                int pt = Mathf.Max(padding.m_Top, entries[0].GetMargin().m_Top);
                int pb = Mathf.Max(padding.m_Bottom, entries[count - 1].GetMargin().m_Bottom);
                y += pt;
                height -= pb + pt;
            }
            float available = height - spacing * (count - 1);
            float fraction = 0f;
            if (contentMinHeight != contentMaxHeight)
                fraction = Mathf.Clamp((available - contentMinHeight) / (contentMaxHeight - contentMinHeight), 0f, 1f);
            float extra = 0f;
            if (contentMaxHeight < available && heightStretchSum > 0)
                extra = (available - contentMaxHeight) / heightStretchSum;
            int last = 0;
            bool first = true;
            for (int i = 0; i < count; ++i)
            {
                GUIFlowEntry entry = entries[i];
                float h = Mathf.Lerp(entry.minHeight, entry.maxHeight, fraction) + extra * entry.heightStretch;
                if (!IsGap(entry))
                {
                    RectOffset m = entry.GetMargin();
                    int top = first ? 0 : m.m_Top;
                    first = false;
                    y += Mathf.Max(last, top);
                    last = m.m_Bottom;
                }
                entry.PlaceVertical(Mathf.Round(y), Mathf.Round(h));
                y += h + spacing;
            }
        }

        // Across the stacking axis a stretching entry takes the whole room, another keeps to its range.
        static float FitCross(float room, int stretch, float min, float max)
        {
            return stretch != 0 ? room : Mathf.Clamp(room, min, max);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(base.ToString()).Append(" content height ").Append(contentMinHeight).Append(" {\n");
            describeIndent += 4;
            foreach (GUIFlowEntry entry in entries)
                text.Append(entry.ToString()).Append('\n');
            describeIndent -= 4;
            text.Append(new string(' ', describeIndent)).Append('}');
            return text.ToString();
        }
    }
}

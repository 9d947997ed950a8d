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
        public GUIEdgeInsets ownMargin = new GUIEdgeInsets();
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
            GUIEdgeInsets margin = GUIFlowStyle.Margin(from);
            ownMargin.left = margin.left;
            ownMargin.right = margin.right;
            ownMargin.top = margin.top;
            ownMargin.bottom = margin.bottom;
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

        public override GUIEdgeInsets GetMargin()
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
            GUIEdgeInsets padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (count == 0)
            {
                minWidth = maxWidth = padding.left + padding.right;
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
                    GUIEdgeInsets m = entry.GetMargin();
                    if (!IsGap(entry))
                    {
                        if (first)
                        {
                            left = m.left;
                            right = m.right;
                            first = false;
                        }
                        else
                        {
                            left = Mathf.Min(left, m.left);
                            right = Mathf.Min(right, m.right);
                        }
                        contentMinWidth = Mathf.Max(contentMinWidth, entry.minWidth + m.left + m.right);
                        contentMaxWidth = Mathf.Max(contentMaxWidth, entry.maxWidth + m.left + m.right);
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
                    GUIEdgeInsets m = entry.GetMargin();
                    if (IsGap(entry))
                    {
                        contentMinWidth += entry.minWidth;
                        contentMaxWidth += entry.maxWidth;
                    }
                    else
                    {
                        int gap = first ? 0 : Mathf.Max(last, m.left);
                        first = false;
                        contentMinWidth += entry.minWidth + spacing + gap;
                        contentMaxWidth += entry.maxWidth + spacing + gap;
                        last = m.right;
                    }
                    widthStretchSum += entry.widthStretch;
                }
                contentMinWidth -= spacing;
                contentMaxWidth -= spacing;
                left = entries[0].GetMargin().left;
                right = last;
            }

            int padLeft, padRight;
            if (!IsUnstyled || heightOptionGiven)
            {
                padLeft = Mathf.Max(padding.left, left);
                padRight = Mathf.Max(padding.right, right);
            }
            else
            {
                ownMargin.left = left;
                ownMargin.right = right;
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
            GUIEdgeInsets padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (count == 0)
            {
                minHeight = maxHeight = padding.top + padding.bottom;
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
                    GUIEdgeInsets m = entry.GetMargin();
                    if (IsGap(entry))
                    {
                        contentMinHeight += entry.minHeight;
                        contentMaxHeight += entry.maxHeight;
                    }
                    else
                    {
                        int gap = first ? 0 : Mathf.Max(last, m.top);
                        first = false;
                        contentMinHeight += entry.minHeight + spacing + gap;
                        contentMaxHeight += entry.maxHeight + spacing + gap;
                        last = m.bottom;
                    }
                    heightStretchSum += entry.heightStretch;
                }
                contentMinHeight -= spacing;
                contentMaxHeight -= spacing;
                top = entries[0].GetMargin().top;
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
                    GUIEdgeInsets m = entry.GetMargin();
                    if (!IsGap(entry))
                    {
                        if (first)
                        {
                            top = m.top;
                            bottom = m.bottom;
                            first = false;
                        }
                        else
                        {
                            top = Mathf.Min(top, m.top);
                            bottom = Mathf.Min(bottom, m.bottom);
                        }
                        contentMinHeight = Mathf.Max(contentMinHeight, entry.minHeight + m.top + m.bottom);
                        contentMaxHeight = Mathf.Max(contentMaxHeight, entry.maxHeight + m.top + m.bottom);
                    }
                    heightStretchSum += entry.heightStretch;
                }
            }

            int padTop, padBottom;
            if (!IsUnstyled || widthOptionGiven)
            {
                padTop = Mathf.Max(padding.top, top);
                padBottom = Mathf.Max(padding.bottom, bottom);
            }
            else
            {
                ownMargin.top = top;
                ownMargin.bottom = bottom;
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
            GUIEdgeInsets padding = GUIFlowStyle.Padding(style);
            int count = entries.Count;
            if (isVertical)
            {
                if (!IsUnstyled)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        GUIEdgeInsets m = entry.GetMargin();
                        int l = Mathf.Max(m.left, padding.left);
                        float entryWidth = width - Mathf.Max(m.right, padding.right) - l;
                        entry.PlaceHorizontal(x + l, FitCross(entryWidth, entry.widthStretch, entry.minWidth, entry.maxWidth));
                    }
                }
                else
                {
                    float x0 = x - ownMargin.left;
                    float w0 = width + ownMargin.left + ownMargin.right;
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        GUIEdgeInsets m = entry.GetMargin();
                        float entryWidth = w0 - (m.left + m.right);
                        entry.PlaceHorizontal(x0 + m.left,
                                              FitCross(entryWidth, entry.widthStretch, entry.minWidth, entry.maxWidth));
                    }
                }
                return;
            }

            if (!IsUnstyled)
            {
                int pl = padding.left, pr = padding.right;
                if (count > 0)
                {
                    pl = Mathf.Max(pl, entries[0].GetMargin().left);
                    pr = Mathf.Max(pr, entries[count - 1].GetMargin().right);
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
                    GUIEdgeInsets m = entry.GetMargin();
                    int l = first ? 0 : m.left;
                    first = false;
                    x += Mathf.Max(last, l);
                    last = m.right;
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
            GUIEdgeInsets padding = GUIFlowStyle.Padding(style);
            if (!isVertical)
            {
                if (!IsUnstyled)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        GUIEdgeInsets m = entry.GetMargin();
                        int t = Mathf.Max(m.top, padding.top);
                        float entryHeight = height - Mathf.Max(m.bottom, padding.bottom) - t;
                        entry.PlaceVertical(y + t, FitCross(entryHeight, entry.heightStretch, entry.minHeight, entry.maxHeight));
                    }
                }
                else
                {
                    float y0 = y - ownMargin.top;
                    float h0 = height + ownMargin.top + ownMargin.bottom;
                    for (int i = 0; i < count; ++i)
                    {
                        GUIFlowEntry entry = entries[i];
                        GUIEdgeInsets m = entry.GetMargin();
                        float entryHeight = h0 - (m.top + m.bottom);
                        entry.PlaceVertical(y0 + m.top,
                                            FitCross(entryHeight, entry.heightStretch, entry.minHeight, entry.maxHeight));
                    }
                }
                return;
            }

            if (!IsUnstyled)
            {
                int pt = Mathf.Max(padding.top, entries[0].GetMargin().top);
                int pb = Mathf.Max(padding.bottom, entries[count - 1].GetMargin().bottom);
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
                    GUIEdgeInsets m = entry.GetMargin();
                    int top = first ? 0 : m.top;
                    first = false;
                    y += Mathf.Max(last, top);
                    last = m.bottom;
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

// The immediate-mode GUI's toolbars and choice grids: rows and grids of buttons, one selected.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
        // Toolbar buttons find their end and middle styles under the base style's name plus these.
        internal const string kToolbarFirstSuffix = "left";
        internal const string kToolbarMiddleSuffix = "mid";
        internal const string kToolbarLastSuffix = "right";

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
    }
}

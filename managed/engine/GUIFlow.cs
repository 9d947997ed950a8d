// The automatic-layout GUI: controls that take no rect but ask the layout for one. This part
// holds the spaces, rows and columns, screen areas and the layout option makers; the controls
// request their rects through GUIFlowUtility with their style and options.

namespace OrvikEngine
{
    public static class GUIFlow
    {
        // Weight of a flexible space: it takes nearly all extra room next to controls of weight 1.
        const int kFlexibleSpaceStretch = 10000;

        // A fixed gap along the current group's direction.
        public static void AddSpace(float pixels)
        {
            GUIUtility.CheckGUICall();
            if (GUIFlowUtility.current.root.isVertical)
                GUIFlowUtility.RequestRect(0f, pixels, GUIFlowUtility.GapStyle(), new[] { HeightExactly(pixels) });
            else
                GUIFlowUtility.RequestRect(pixels, 0f, GUIFlowUtility.GapStyle(), new[] { WidthExactly(pixels) });
        }

        // A gap that takes the extra room along the current group's direction.
        public static void AddFlexibleSpace()
        {
            GUIUtility.CheckGUICall();
            GUIFlowOption option = GUIFlowUtility.current.root.isVertical ? StretchHeight(true) : StretchWidth(true);
            option.value = kFlexibleSpaceStretch;
            GUIFlowUtility.RequestRect(0f, 0f, GUIFlowUtility.GapStyle(), new[] { option });
        }

        public static void BeginRow(params GUIFlowOption[] options)
        {
            BeginRow(GUIControlContent.emptyContent, GUIFlowStyle.Empty, options);
        }

        public static void BeginRow(GUIStyle style, params GUIFlowOption[] options)
        {
            BeginRow(GUIControlContent.emptyContent, style, options);
        }

        public static void BeginRow(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginRow(GUIControlContent.TempText(text), style, options);
        }

        public static void BeginRow(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginRow(GUIControlContent.TempImage(image), style, options);
        }

        public static void BeginRow(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginStack(content, style, options, false);
        }

        public static void EndRow()
        {
            GUIFlowUtility.CloseGroup("EndRow");
        }

        public static void BeginColumn(params GUIFlowOption[] options)
        {
            BeginColumn(GUIControlContent.emptyContent, GUIFlowStyle.Empty, options);
        }

        public static void BeginColumn(GUIStyle style, params GUIFlowOption[] options)
        {
            BeginColumn(GUIControlContent.emptyContent, style, options);
        }

        public static void BeginColumn(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginColumn(GUIControlContent.TempText(text), style, options);
        }

        public static void BeginColumn(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginColumn(GUIControlContent.TempImage(image), style, options);
        }

        public static void BeginColumn(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            BeginStack(content, style, options, true);
        }

        public static void EndColumn()
        {
            GUIFlowUtility.CloseGroup("EndColumn");
        }

        // A styled row or column draws its style as a box behind its entries; it clips nothing.
        static void BeginStack(GUIControlContent content, GUIStyle style, GUIFlowOption[] options, bool vertical)
        {
            if (style == null)
                style = GUIFlowStyle.Empty;
            GUIFlowGroup group = GUIFlowUtility.OpenGroup(style, options, typeof(GUIFlowGroup));
            group.isVertical = vertical;
            if (!ReferenceEquals(style, GUIFlowStyle.Empty))
                GUIFlowControls.Box(group.rect, content, style);
        }

        public static void BeginScreenArea(Rect screenRect)
        {
            BeginScreenArea(screenRect, GUIControlContent.emptyContent, GUIFlowStyle.Empty);
        }

        public static void BeginScreenArea(Rect screenRect, string text)
        {
            BeginScreenArea(screenRect, GUIControlContent.TempText(text), GUIFlowStyle.Empty);
        }

        public static void BeginScreenArea(Rect screenRect, Texture image)
        {
            BeginScreenArea(screenRect, GUIControlContent.TempImage(image), GUIFlowStyle.Empty);
        }

        public static void BeginScreenArea(Rect screenRect, GUIControlContent content)
        {
            BeginScreenArea(screenRect, content, GUIFlowStyle.Empty);
        }

        public static void BeginScreenArea(Rect screenRect, GUIStyle style)
        {
            BeginScreenArea(screenRect, GUIControlContent.emptyContent, style);
        }

        public static void BeginScreenArea(Rect screenRect, string text, GUIStyle style)
        {
            BeginScreenArea(screenRect, GUIControlContent.TempText(text), style);
        }

        public static void BeginScreenArea(Rect screenRect, Texture image, GUIStyle style)
        {
            BeginScreenArea(screenRect, GUIControlContent.TempImage(image), style);
        }

        // A fixed screen rect laid out by itself: a clipping group whose entries start at (0, 0).
        public static void BeginScreenArea(Rect screenRect, GUIControlContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            GUIFlowGroup group = GUIFlowUtility.OpenDetachedGroup(style, typeof(GUIFlowGroup));
            if (GUIFlowUtility.CurrentKind() == EventType.Measure)
            {
                group.resetOrigin = true;
                group.minWidth = group.maxWidth = screenRect.Width;
                group.minHeight = group.maxHeight = screenRect.Height;
                group.rect = screenRect;
            }
            GUIFlowControls.BeginGroup(group.rect, content, style);
        }

        // A consumed event leaves the area open: its groups were recorded, not replayed.
        public static void EndScreenArea()
        {
            GUIUtility.CheckGUICall();
            if (GUIFlowUtility.CurrentKind() == EventType.Consumed)
                return;
            GUIFlowUtility.current.groupStack.Pop();
            GUIFlowUtility.current.root = GUIFlowUtility.current.groupStack.Peek();
            GUIFlowControls.EndGroup();
        }

        public static GUIFlowOption WidthExactly(float width)
        {
            return new GUIFlowOption(GUIFlowOptionKind.WidthFixed, width);
        }

        public static GUIFlowOption WidthAtLeast(float width)
        {
            return new GUIFlowOption(GUIFlowOptionKind.WidthMin, width);
        }

        public static GUIFlowOption WidthAtMost(float width)
        {
            return new GUIFlowOption(GUIFlowOptionKind.WidthMax, width);
        }

        public static GUIFlowOption HeightExactly(float height)
        {
            return new GUIFlowOption(GUIFlowOptionKind.HeightFixed, height);
        }

        public static GUIFlowOption HeightAtLeast(float height)
        {
            return new GUIFlowOption(GUIFlowOptionKind.HeightMin, height);
        }

        public static GUIFlowOption HeightAtMost(float height)
        {
            return new GUIFlowOption(GUIFlowOptionKind.HeightMax, height);
        }

        public static GUIFlowOption StretchWidth(bool on)
        {
            return new GUIFlowOption(GUIFlowOptionKind.WidthStretch, on ? 1 : 0);
        }

        public static GUIFlowOption StretchHeight(bool on)
        {
            return new GUIFlowOption(GUIFlowOptionKind.HeightStretch, on ? 1 : 0);
        }

        public static Rect LayoutWindow(int id, Rect screenRect, GUIWindowFunction func, string text,
                                        params GUIFlowOption[] options)
        {
            return LayoutWindowCore(id, screenRect, func, GUIControlContent.TempText(text), GUI.WindowSkinStyle(), options);
        }

        public static Rect LayoutWindow(int id, Rect screenRect, GUIWindowFunction func, Texture image,
                                        params GUIFlowOption[] options)
        {
            return LayoutWindowCore(id, screenRect, func, GUIControlContent.TempImage(image), GUI.WindowSkinStyle(), options);
        }

        public static Rect LayoutWindow(int id, Rect screenRect, GUIWindowFunction func, GUIControlContent content,
                                        params GUIFlowOption[] options)
        {
            return LayoutWindowCore(id, screenRect, func, content, GUI.WindowSkinStyle(), options);
        }

        public static Rect LayoutWindow(int id, Rect screenRect, GUIWindowFunction func, string text, GUIStyle style,
                                        params GUIFlowOption[] options)
        {
            return LayoutWindowCore(id, screenRect, func, GUIControlContent.TempText(text), style, options);
        }

        public static Rect LayoutWindow(int id, Rect screenRect, GUIWindowFunction func, Texture image, GUIStyle style,
                                        params GUIFlowOption[] options)
        {
            return LayoutWindowCore(id, screenRect, func, GUIControlContent.TempImage(image), style, options);
        }

        // An in-game window whose contents use automatic layout; its rect follows what they need
        // within the options.
        public static Rect LayoutWindowCore(int id, Rect screenRect, GUIWindowFunction func, GUIControlContent content,
                                            GUIStyle style, GUIFlowOption[] options)
        {
            GUIUtility.CheckGUICall();
            if (func == null)
                throw new System.ArgumentNullException("func", "An in-game window needs a window function.");
            GUIFlowWindowCall call = new GUIFlowWindowCall(func, screenRect, content, options);
            return GUI.FloatingWindow(id, screenRect, call.Invoke, content, style);
        }

    }
}

// The automatic-layout GUI: controls that take no rect but ask the layout for one. This part
// holds the spaces, rows and columns, screen areas and the layout option makers; the controls
// request their rects through GUIFlowUtility with their style and options.

namespace OrvikEngine
{
    public static class GUIFlow
    {
        // Weight of a flexible space: it takes nearly all extra room next to controls of weight 1.
        const int kFlexibleSpaceStretch = 10000;
        // A text field without a maximum length.
        const int kNoMaximum = -1;
        // A scroll area's bars are found under its style's name plus these.
        const string kVerticalBarSuffix = "verticalscrollbar";
        const string kHorizontalBarSuffix = "horizontalscrollbar";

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

        // The controls. Each asks the layout for a rect fitted to what it shows, with its style and
        // the caller's options, and runs the fixed-rect control there: in the layout event the rect
        // is a placeholder, afterwards the one the layout placed.

        public static void Label(Texture image, params GUIFlowOption[] options)
        {
            Label(GUIControlContent.TempImage(image), GUI.GetSkin().labelStyle, options);
        }

        public static void Label(string text, params GUIFlowOption[] options)
        {
            Label(GUIControlContent.TempText(text), GUI.GetSkin().labelStyle, options);
        }

        public static void Label(GUIControlContent content, params GUIFlowOption[] options)
        {
            Label(content, GUI.GetSkin().labelStyle, options);
        }

        public static void Label(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            Label(GUIControlContent.TempImage(image), style, options);
        }

        public static void Label(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            Label(GUIControlContent.TempText(text), style, options);
        }

        public static void Label(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            GUI.Label(GUIFlowUtility.RequestContentRect(content, style, options), content, style);
        }

        public static void Box(Texture image, params GUIFlowOption[] options)
        {
            Box(GUIControlContent.TempImage(image), GUI.GetSkin().boxStyle, options);
        }

        public static void Box(string text, params GUIFlowOption[] options)
        {
            Box(GUIControlContent.TempText(text), GUI.GetSkin().boxStyle, options);
        }

        public static void Box(GUIControlContent content, params GUIFlowOption[] options)
        {
            Box(content, GUI.GetSkin().boxStyle, options);
        }

        public static void Box(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            Box(GUIControlContent.TempImage(image), style, options);
        }

        public static void Box(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            Box(GUIControlContent.TempText(text), style, options);
        }

        public static void Box(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            GUI.Box(GUIFlowUtility.RequestContentRect(content, style, options), content, style);
        }

        public static bool Button(Texture image, params GUIFlowOption[] options)
        {
            return Button(GUIControlContent.TempImage(image), GUI.GetSkin().buttonStyle, options);
        }

        public static bool Button(string text, params GUIFlowOption[] options)
        {
            return Button(GUIControlContent.TempText(text), GUI.GetSkin().buttonStyle, options);
        }

        public static bool Button(GUIControlContent content, params GUIFlowOption[] options)
        {
            return Button(content, GUI.GetSkin().buttonStyle, options);
        }

        public static bool Button(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            return Button(GUIControlContent.TempImage(image), style, options);
        }

        public static bool Button(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            return Button(GUIControlContent.TempText(text), style, options);
        }

        public static bool Button(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            return GUI.Button(GUIFlowUtility.RequestContentRect(content, style, options), content, style);
        }

        public static bool HoldButton(Texture image, params GUIFlowOption[] options)
        {
            return HoldButton(GUIControlContent.TempImage(image), GUI.GetSkin().buttonStyle, options);
        }

        public static bool HoldButton(string text, params GUIFlowOption[] options)
        {
            return HoldButton(GUIControlContent.TempText(text), GUI.GetSkin().buttonStyle, options);
        }

        public static bool HoldButton(GUIControlContent content, params GUIFlowOption[] options)
        {
            return HoldButton(content, GUI.GetSkin().buttonStyle, options);
        }

        public static bool HoldButton(Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            return HoldButton(GUIControlContent.TempImage(image), style, options);
        }

        public static bool HoldButton(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            return HoldButton(GUIControlContent.TempText(text), style, options);
        }

        public static bool HoldButton(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            return GUI.HoldButton(GUIFlowUtility.RequestContentRect(content, style, options), content, style);
        }

        public static bool Toggle(bool value, Texture image, params GUIFlowOption[] options)
        {
            return Toggle(value, GUIControlContent.TempImage(image), GUI.GetSkin().toggleStyle, options);
        }

        public static bool Toggle(bool value, string text, params GUIFlowOption[] options)
        {
            return Toggle(value, GUIControlContent.TempText(text), GUI.GetSkin().toggleStyle, options);
        }

        public static bool Toggle(bool value, GUIControlContent content, params GUIFlowOption[] options)
        {
            return Toggle(value, content, GUI.GetSkin().toggleStyle, options);
        }

        public static bool Toggle(bool value, Texture image, GUIStyle style, params GUIFlowOption[] options)
        {
            return Toggle(value, GUIControlContent.TempImage(image), style, options);
        }

        public static bool Toggle(bool value, string text, GUIStyle style, params GUIFlowOption[] options)
        {
            return Toggle(value, GUIControlContent.TempText(text), style, options);
        }

        public static bool Toggle(bool value, GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            return GUI.Toggle(GUIFlowUtility.RequestContentRect(content, style, options), value, content, style);
        }

        // Text fields. Without a style the single-line forms use the skin's text-field style and
        // the block forms its text-area style; the form with a maximum and a style is multi-line,
        // as are all block forms.
        public static string TextEntry(string text, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, kNoMaximum, false, GUI.TextFieldSkinStyle(), options);
        }

        public static string TextEntry(string text, int maxLength, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, maxLength, false, GUI.TextFieldSkinStyle(), options);
        }

        public static string TextEntry(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, kNoMaximum, false, style, options);
        }

        public static string TextEntry(string text, int maxLength, GUIStyle style, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, maxLength, true, style, options);
        }

        public static string TextBlockEntry(string text, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, kNoMaximum, true, GUI.TextAreaSkinStyle(), options);
        }

        public static string TextBlockEntry(string text, int maxLength, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, maxLength, true, GUI.TextAreaSkinStyle(), options);
        }

        public static string TextBlockEntry(string text, GUIStyle style, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, kNoMaximum, true, style, options);
        }

        public static string TextBlockEntry(string text, int maxLength, GUIStyle style, params GUIFlowOption[] options)
        {
            return DoTextEntry(text, maxLength, true, style, options);
        }

        public static string SecretEntry(string secret, char maskChar, params GUIFlowOption[] options)
        {
            return SecretEntry(secret, maskChar, kNoMaximum, GUI.TextFieldSkinStyle(), options);
        }

        public static string SecretEntry(string secret, char maskChar, int maxLength, params GUIFlowOption[] options)
        {
            return SecretEntry(secret, maskChar, maxLength, GUI.TextFieldSkinStyle(), options);
        }

        public static string SecretEntry(string secret, char maskChar, GUIStyle style, params GUIFlowOption[] options)
        {
            return SecretEntry(secret, maskChar, kNoMaximum, style, options);
        }

        // Measured by the mask, in every event, with the skin's text-field style whatever style draws
        // it: the layout event would see the secret itself, and a field sized by the secret's glyphs
        // would show their widths on screen and not fit the mask it draws.
        public static string SecretEntry(string secret, char maskChar, int maxLength, GUIStyle style,
                                         params GUIFlowOption[] options)
        {
            GUIControlContent shown = GUIControlContent.TempText(new string(maskChar, secret != null ? secret.Length : 0));
            Rect position = GUIFlowUtility.RequestContentRect(shown, GUI.TextFieldSkinStyle(), options);
            return GUI.SecretEntry(position, secret, maskChar, maxLength, style);
        }

        // The focused field is measured with the text being composed, so that it has room for it,
        // and edits the text without it.
        static string DoTextEntry(string text, int maxLength, bool multiline, GUIStyle style, GUIFlowOption[] options)
        {
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop);
            bool focused = id == GUIUtility.keyboardFocusControl;
            GUIControlContent content = GUIControlContent.TempText(focused ? text + GUIUtility.get_compositionString() : text);
            Rect position = GUIFlowUtility.RequestContentRect(content, style, options);
            content = GUIControlContent.TempText(text);
            GUI.TextEntryCore(position, id, content, multiline, maxLength, style, null);
            return content.text;
        }

        public static int Toolbar(int selected, string[] texts, params GUIFlowOption[] options)
        {
            return Toolbar(selected, GUIControlContent.FromTexts(texts), GUI.GetSkin().buttonStyle, options);
        }

        public static int Toolbar(int selected, Texture[] images, params GUIFlowOption[] options)
        {
            return Toolbar(selected, GUIControlContent.FromImages(images), GUI.GetSkin().buttonStyle, options);
        }

        public static int Toolbar(int selected, GUIControlContent[] contents, params GUIFlowOption[] options)
        {
            return Toolbar(selected, contents, GUI.GetSkin().buttonStyle, options);
        }

        public static int Toolbar(int selected, string[] texts, GUIStyle style, params GUIFlowOption[] options)
        {
            return Toolbar(selected, GUIControlContent.FromTexts(texts), style, options);
        }

        public static int Toolbar(int selected, Texture[] images, GUIStyle style, params GUIFlowOption[] options)
        {
            return Toolbar(selected, GUIControlContent.FromImages(images), style, options);
        }

        // As wide as its widest button times the count, plus the margins between the buttons (the
        // larger of two touching margins) and at the ends.
        public static int Toolbar(int selected, GUIControlContent[] contents, GUIStyle style, params GUIFlowOption[] options)
        {
            GUIStyle first, middle, last;
            GUI.ToolbarStyles(style, out first, out middle, out last);
            int n = contents.Length;
            GUIStyle cur = style, next = style, end = style;
            // Two buttons are a first and a last one, with no middle between them.
            if (n > 1)
            {
                cur = first;
                next = n == 2 ? last : middle;
                end = last;
            }
            float spacing = cur.marginInsets.left;
            float width = 0f, height = 0f;
            for (int i = 0; i < n; i++)
            {
                if (i == n - 2 && n > 2)
                {
                    cur = next;
                    next = end;
                }
                if (i == n - 1)
                    cur = end;
                Vector2 size = cur.ContentSize(contents[i]);
                if (size.x > width)
                    width = size.x;
                if (size.y > height)
                    height = size.y;
                if (i == n - 1)
                    spacing += cur.marginInsets.right;
                else
                    spacing += System.Math.Max(cur.marginInsets.right, next.marginInsets.left);
            }
            Rect position = GUIFlowUtility.RequestRect(width * n + spacing, height, style, options);
            return GUI.Toolbar(position, selected, contents, style);
        }

        public static int ChoiceGrid(int selected, string[] texts, int columns, params GUIFlowOption[] options)
        {
            return ChoiceGrid(selected, GUIControlContent.FromTexts(texts), columns, GUI.GetSkin().buttonStyle, options);
        }

        public static int ChoiceGrid(int selected, Texture[] images, int columns, params GUIFlowOption[] options)
        {
            return ChoiceGrid(selected, GUIControlContent.FromImages(images), columns, GUI.GetSkin().buttonStyle, options);
        }

        public static int ChoiceGrid(int selected, GUIControlContent[] contents, int columns, params GUIFlowOption[] options)
        {
            return ChoiceGrid(selected, contents, columns, GUI.GetSkin().buttonStyle, options);
        }

        public static int ChoiceGrid(int selected, string[] texts, int columns, GUIStyle style,
                                     params GUIFlowOption[] options)
        {
            return ChoiceGrid(selected, GUIControlContent.FromTexts(texts), columns, style, options);
        }

        public static int ChoiceGrid(int selected, Texture[] images, int columns, GUIStyle style,
                                     params GUIFlowOption[] options)
        {
            return ChoiceGrid(selected, GUIControlContent.FromImages(images), columns, style, options);
        }

        public static int ChoiceGrid(int selected, GUIControlContent[] contents, int columns, GUIStyle style,
                                     params GUIFlowOption[] options)
        {
            Rect position = GUIFlowGridEntry.RequestGridRect(contents, columns, style, options);
            return GUI.ChoiceGrid(position, selected, contents, columns, style);
        }

        // Sliders and scrollbars are measured as these texts in their style would be.
        const string kHorizontalMeasuringText = "mmmmm";
        const string kVerticalSliderMeasuringText = "\n\n\n\n\n";
        const string kVerticalScrollbarMeasuringText = "\n\n\n\n";

        public static float HorizontalSlider(float value, float leftValue, float rightValue, params GUIFlowOption[] options)
        {
            GUISkin skin = GUI.GetSkin();
            return HorizontalSlider(value, leftValue, rightValue, skin.horizontalSliderStyle,
                                    skin.horizontalSliderThumbStyle, options);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, GUIStyle slider,
                                             GUIStyle thumb, params GUIFlowOption[] options)
        {
            Rect position = GUIFlowUtility.RequestContentRect(GUIControlContent.TempText(kHorizontalMeasuringText),
                                                              slider, options);
            return GUI.HorizontalSlider(position, value, leftValue, rightValue, slider, thumb);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue, params GUIFlowOption[] options)
        {
            GUISkin skin = GUI.GetSkin();
            return VerticalSlider(value, topValue, bottomValue, skin.verticalSliderStyle, skin.verticalSliderThumbStyle,
                                  options);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue, GUIStyle slider,
                                           GUIStyle thumb, params GUIFlowOption[] options)
        {
            Rect position = GUIFlowUtility.RequestContentRect(GUIControlContent.TempText(kVerticalSliderMeasuringText),
                                                              slider, options);
            return GUI.VerticalSlider(position, value, topValue, bottomValue, slider, thumb);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue,
                                                params GUIFlowOption[] options)
        {
            return HorizontalScrollbar(value, size, leftValue, rightValue, GUI.GetSkin().horizontalScrollbarStyle,
                                       options);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue,
                                                GUIStyle style, params GUIFlowOption[] options)
        {
            Rect position = GUIFlowUtility.RequestContentRect(GUIControlContent.TempText(kHorizontalMeasuringText),
                                                              style, options);
            return GUI.HorizontalScrollbar(position, value, size, leftValue, rightValue, style);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue,
                                              params GUIFlowOption[] options)
        {
            return VerticalScrollbar(value, size, topValue, bottomValue, GUI.GetSkin().verticalScrollbarStyle, options);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue,
                                              GUIStyle style, params GUIFlowOption[] options)
        {
            Rect position = GUIFlowUtility.RequestContentRect(GUIControlContent.TempText(kVerticalScrollbarMeasuringText),
                                                              style, options);
            return GUI.VerticalScrollbar(position, value, size, topValue, bottomValue, style);
        }

        // Scroll areas: a column whose content may outgrow the room it gets; the bars show as the
        // scroll view decides.
        public static Vector2 BeginScrollArea(Vector2 scrollPosition, params GUIFlowOption[] options)
        {
            GUISkin skin = GUI.GetSkin();
            return BeginScrollArea(scrollPosition, false, false, skin.horizontalScrollbarStyle,
                                   skin.verticalScrollbarStyle, skin.scrollViewStyle, options);
        }

        public static Vector2 BeginScrollArea(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, params GUIFlowOption[] options)
        {
            GUISkin skin = GUI.GetSkin();
            return BeginScrollArea(scrollPosition, alwaysShowHorizontal, alwaysShowVertical,
                                   skin.horizontalScrollbarStyle, skin.verticalScrollbarStyle, skin.scrollViewStyle,
                                   options);
        }

        public static Vector2 BeginScrollArea(Vector2 scrollPosition, GUIStyle horizontalBar, GUIStyle verticalBar,
                                              params GUIFlowOption[] options)
        {
            return BeginScrollArea(scrollPosition, false, false, horizontalBar, verticalBar,
                                   GUI.GetSkin().scrollViewStyle, options);
        }

        // The bars are the skin's styles named after style, or its plain scrollbar styles.
        public static Vector2 BeginScrollArea(Vector2 scrollPosition, GUIStyle style)
        {
            GUISkin skin = GUI.GetSkin();
            string name = style.styleName;
            GUIStyle vertical = skin.FindStyle(name + kVerticalBarSuffix) ?? skin.verticalScrollbarStyle;
            GUIStyle horizontal = skin.FindStyle(name + kHorizontalBarSuffix) ?? skin.horizontalScrollbarStyle;
            return BeginScrollArea(scrollPosition, false, false, horizontal, vertical, style, new GUIFlowOption[0]);
        }

        public static Vector2 BeginScrollArea(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalBar, GUIStyle verticalBar,
                                              params GUIFlowOption[] options)
        {
            return BeginScrollArea(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, horizontalBar,
                                   verticalBar, GUI.GetSkin().scrollViewStyle, options);
        }

        public static Vector2 BeginScrollArea(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalBar, GUIStyle verticalBar,
                                              GUIStyle background, params GUIFlowOption[] options)
        {
            GUIUtility.CheckGUICall();
            GUIFlowScrollGroup group =
                (GUIFlowScrollGroup)GUIFlowUtility.OpenGroup(background, null, typeof(GUIFlowScrollGroup));
            if (GUIFlowUtility.CurrentKind() == EventType.Measure)
            {
                group.resetOrigin = true;
                group.isVertical = true;
                group.widthStretch = 1;
                group.heightStretch = 1;
                group.verticalBarStyle = verticalBar;
                group.horizontalBarStyle = horizontalBar;
                group.alwaysShowVerticalBar = alwaysShowVertical;
                group.hasHorizontalBar = alwaysShowHorizontal;
                group.ApplyOptions(options ?? new GUIFlowOption[0]);
            }
            return GUI.OpenScrollView(group.rect, scrollPosition,
                                      new Rect(0, 0, group.clientWidth, group.clientHeight), alwaysShowHorizontal,
                                      alwaysShowVertical, horizontalBar, verticalBar, background);
        }

        public static void EndScrollArea()
        {
            GUIFlowUtility.CloseGroup("EndScrollArea");
            GUI.CloseScrollView();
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

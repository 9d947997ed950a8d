// The immediate-mode GUI's state that every control reads: skin, tints, the enabled and changed
// flags, tooltips, the GUI matrix and depth, the controls' ID hints and the page-step timing of
// sliders and scrollbars. Main thread only.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUI
    {
        static bool s_Enabled = true;
        static bool s_Changed;
        static GUISkin s_Skin;
        static Color s_Color = new Color(1, 1, 1, 1);
        static Color s_BackgroundColor = new Color(1, 1, 1, 1);
        static Color s_ContentColor = new Color(1, 1, 1, 1);
        static string s_ScriptTooltip = "";
        internal static string s_PassHoverTooltip = "";
        internal static string s_ScopeHoverTooltip = "";
        static Rect s_TooltipRect;

        // Scrollbars and scroll views step this far per arrow press.
        internal static float s_ScrollStepSize = 10.0f;
        // The scrollbar whose arrow is held, 0 for none.
        internal static int s_HeldArrowScrollbarId;
        // The open scroll views, innermost on top.
        internal static Stack s_ScrollViewStack = new Stack();

        // The controls' hints for control-ID requests, one per kind of control (the names only
        // need to differ).
        internal static readonly int BoxHint = "Box".GetHashCode();
        internal static readonly int ButtonHint = "Button".GetHashCode();
        internal static readonly int HoldButtonHint = "HoldButton".GetHashCode();
        internal static readonly int ToggleHint = "Toggle".GetHashCode();
        internal static readonly int GridHint = "Grid".GetHashCode();
        internal static readonly int SliderHint = "Slider".GetHashCode();
        internal static readonly int GroupHint = "Group".GetHashCode();
        internal static readonly int ScrollViewHint = "ScrollView".GetHashCode();

        // When a held slider or scrollbar may take its next page step, and the slider's direction.
        static DateTime s_NextPageStepTime = DateTime.Now;
        static int s_PageStepDirection;

        public static GUISkin GetSkin()
        {
            GUIUtility.CheckGUICall();
            return s_Skin;
        }

        // A missing or destroyed skin selects the default one.
        public static void SetSkin(GUISkin skin)
        {
            GUIUtility.CheckGUICall();
            if (skin == null)
                skin = GUIUtility.GetDefaultSkin();
            s_Skin = skin;
            if ((object)skin != null)
                skin.MakeCurrent();
        }

        public static Color GetColor() { return s_Color; }
        public static void SetColor(Color value) { s_Color = value; UpdateColors(); }
        public static Color GetBackgroundColor() { return s_BackgroundColor; }
        public static void SetBackgroundColor(Color value) { s_BackgroundColor = value; UpdateColors(); }
        public static Color GetContentColor() { return s_ContentColor; }
        public static void SetContentColor(Color value) { s_ContentColor = value; UpdateColors(); }

        public static bool GetChanged() { return s_Changed; }
        public static void SetChanged(bool value) { s_Changed = value; }

        public static string GetTooltip()
        {
            if (s_ScopeHoverTooltip != "")
                return s_ScopeHoverTooltip;
            if (s_ScriptTooltip != "")
                return s_ScriptTooltip;
            return s_PassHoverTooltip;
        }

        public static void SetTooltip(string value)
        {
            s_ScriptTooltip = value;
            s_PassHoverTooltip = value;
            s_ScopeHoverTooltip = value;
        }

        public static string GetHoverTooltip() { return s_ScopeHoverTooltip; }
        public static Rect GetTooltipRect() { return s_TooltipRect; }
        public static void SetTooltipRect(Rect value) { s_TooltipRect = value; }

        public static DateTime GetNextPageStepTime() { return s_NextPageStepTime; }
        public static void SetNextPageStepTime(DateTime value) { s_NextPageStepTime = value; }
        public static int GetPageStepDirection() { return s_PageStepDirection; }
        public static void SetPageStepDirection(int value) { s_PageStepDirection = value; }

        // The GUI matrix of the clip stack.
        public static Matrix4x4 GetMatrix()
        {
            Matrix4x4 matrix;
            GUIClip.GetMatrix(out matrix);
            return matrix;
        }

        // The clip stack keeps the old matrix when this one cannot be inverted.
        public static void SetMatrix(Matrix4x4 matrix)
        {
            Event current = Event.currentEvent;
            GUIClip.SetMatrix(current, current != null ? current.kind : EventType.Ignored, matrix);
        }

        // Run at the start of every pass: white tints, enabled, no script or scope tooltip.
        public static void ResetState()
        {
            s_Color = new Color(1, 1, 1, 1);
            s_BackgroundColor = new Color(1, 1, 1, 1);
            s_ContentColor = new Color(1, 1, 1, 1);
            SetEnabled(true);
            s_ScriptTooltip = "";
            s_ScopeHoverTooltip = "";
            UpdateColors();
        }

        public static void UpdateColors()
        {
            Internal_UpdateColors(s_Color, s_BackgroundColor, s_ContentColor);
        }

        static void Internal_UpdateColors(Color color, Color backgroundColor, Color contentColor)
        {
            INTERNAL_CALL_Internal_UpdateColors(ref color, ref backgroundColor, ref contentColor);
        }

        internal static object InnermostScrollView()
        {
            return null;
        }

        // Scrolls the view so that the rectangle shows. Scroll views come later; until then none is
        // ever open, so nothing reaches this.
        internal static void RevealInScrollView(object scrollView, Rect rect)
        {
        }

        // Whether controls react to input; passes still run while it is false.
        public static bool GetEnabled()
        {
            return s_Enabled;
        }

        public static void SetEnabled(bool value)
        {
            s_Enabled = value;
            Internal_SetEnabled(value);
        }

        // The GUI depth of the running behaviour: behaviours with smaller depths are in front.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int get_depth();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void set_depth(int depth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SetEnabled(bool enabled);

        // GUI colour, background colour, content colour.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_Internal_UpdateColors(ref Color color, ref Color backgroundColor,
                                                                        ref Color contentColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Material get_blitMaterial();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Material get_blendMaterial();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool get_usePageScrollbars();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();

        // In-game windows. Declarations record a window with the GUI state of the moment; the
        // windows pass runs them front to back for input, EndWindows lays them out and draws them
        // back to front.

        internal static int focusedWindowId = -1;
        internal static bool windowOrderDirty;
        internal static GUIWindowTable gameWindowTable;

        const string kDragOutsideWindow = "MakeWindowDraggable can only be called from inside a window function.";
        // Dragging with no area given: any point of the window.
        static readonly Rect kWholeWindow = new Rect(0, 0, 10000, 10000);

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, string text)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempText(text), WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, Texture image)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempImage(image), WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content)
        {
            return FloatingWindowCore(id, clientRect, func, content, WindowSkinStyle(), true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, string text, GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempText(text), style, true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, Texture image, GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, GUIControlContent.TempImage(image), style, true);
        }

        public static Rect FloatingWindow(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content,
                                          GUIStyle style)
        {
            return FloatingWindowCore(id, clientRect, func, content, style, true);
        }

        // The current skin's styles; without a skin, the skin's fallback style.
        internal static GUIStyle WindowSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.windowStyle : GUISkin.fallbackStyle;
        }

        internal static GUIStyle TextFieldSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.textFieldStyle : GUISkin.fallbackStyle;
        }

        internal static GUIStyle TextAreaSkinStyle()
        {
            GUISkin skin = GetSkin();
            return skin != null ? skin.textAreaStyle : GUISkin.fallbackStyle;
        }

        // Records the window; answers its rect, which is the dragged or fitted one when the window
        // moved since its last declaration.
        public static Rect FloatingWindowCore(int id, Rect clientRect, GUIWindowFunction func, GUIControlContent content,
                                              GUIStyle style, bool fixedSize)
        {
            GUIUtility.CheckGUICall();
            if (func == null)
                throw new System.ArgumentNullException("func", "An in-game window needs a window function.");
            GUIWindowRecord window = GUIWindowTable.current.windows[id] as GUIWindowRecord;
            if (window == null)
            {
                window = new GUIWindowRecord(id);
                GUIWindowTable.current.windows[id] = window;
                windowOrderDirty = true;
            }
            if (!window.movedByDrag)
                window.rect = clientRect;
            window.movedByDrag = false;
            window.style = style;
            window.title.text = content.text;
            window.title.image = content.image;
            window.title.tooltip = content.tooltip;
            window.windowFunction = func;
            window.usedThisFrame = true;
            window.enabled = GetEnabled();
            window.tintColor = GetColor();
            window.backgroundTint = GetBackgroundColor();
            window.matrix = GetMatrix();
            window.skin = GetSkin();
            window.contentTint = GetContentColor();
            window.fixedSize = fixedSize;
            return window.rect;
        }

        public static void MakeWindowDraggable()
        {
            MakeWindowDraggable(kWholeWindow);
        }

        // Lets the pointer drag the running window by an area given in window coordinates.
        public static void MakeWindowDraggable(Rect area)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowRecord.runningWindow;
            if (window == null)
            {
                Debug.ReportError(kDragOutsideWindow);
                return;
            }
            int id = GUIUtility.GetControlID(GUIFocusKind.Container);
            Event e = Event.currentEvent;
            GUIWindowDragState drag = GUIWindowDragState.For(id);
            switch (e.KindForControl(id))
            {
                case EventType.PointerDown:
                    if (area.Contains(e.pointerPosition) && GUIUtility.capturedControl == 0)
                    {
                        GUIUtility.capturedControl = id;
                        e.Consume();
                        Vector3 corner = window.matrix.MultiplyPoint(new Vector3(window.rect.X, window.rect.Y, 0));
                        Vector2 pointer = GUIClip.GetAbsoluteMousePosition();
                        drag.dragStartOffset = new Vector2(pointer.x - corner.x, pointer.y - corner.y);
                        drag.dragStartRect = window.rect;
                    }
                    break;
                case EventType.PointerUp:
                    if (GUIUtility.capturedControl == id)
                    {
                        GUIUtility.capturedControl = 0;
                        e.Consume();
                    }
                    break;
                case EventType.PointerDrag:
                    if (GUIUtility.capturedControl == id)
                    {
                        Vector2 pointer = GUIClip.GetAbsoluteMousePosition();
                        Vector3 p = window.matrix.Inverted.MultiplyPoint(
                            new Vector3(pointer.x - drag.dragStartOffset.x, pointer.y - drag.dragStartOffset.y, 0));
                        window.rect = new Rect(p.x, p.y, drag.dragStartRect.Width, drag.dragStartRect.Height);
                        window.movedByDrag = true;
                        e.Consume();
                    }
                    break;
            }
        }

        // In front of every window until the next press renumbers the depths.
        public static void RaiseWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowTable.current.Find(windowId);
            if (window == null)
                return;
            window.depth = -1;
            windowOrderDirty = true;
        }

        public static void LowerWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            GUIWindowRecord window = GUIWindowTable.current.Find(windowId);
            if (window == null)
                return;
            window.depth = 10000;
            windowOrderDirty = true;
        }

        public static void SetFocusedWindow(int windowId)
        {
            GUIUtility.CheckGUICall();
            focusedWindowId = windowId;
        }

        public static void ClearFocusedWindow()
        {
            GUIUtility.CheckGUICall();
            focusedWindowId = -1;
        }

        internal static int GetRunningWindowId()
        {
            GUIWindowRecord running = GUIWindowRecord.runningWindow;
            return running != null ? running.windowId : -1;
        }

        // The current table's windows, front first.
        public static System.Collections.ArrayList WindowsByDepth()
        {
            System.Collections.ArrayList list = new System.Collections.ArrayList(GUIWindowTable.current.windows.Values);
            list.Sort();
            return list;
        }

        // The front-most window under the pointer; the GUI matrix is left as the last test set it.
        public static GUIWindowRecord WindowUnderPointer()
        {
            Event e = Event.currentEvent;
            if (e == null)
                return null;
            foreach (GUIWindowRecord window in WindowsByDepth())
            {
                SetMatrix(window.matrix);
                if (window.rect.Contains(e.pointerPosition))
                    return window;
            }
            return null;
        }

        static GUIWindowRecord FocusedWindow()
        {
            return GUIWindowTable.current.windows[focusedWindowId] as GUIWindowRecord;
        }

        // The windows pass: selects the owner's table and gives the event to the window it is for.
        // The engine enters it by name with the event, 0, the windows' ID list and owner key 0.
        internal static void BeginWindows(Event unusedEvent, int unused, IDList list, int ownerKey)
        {
            GUIFlowGroup savedRoot, savedDetached;
            System.Collections.Generic.Stack<GUIFlowGroup> savedStack;
            SaveLayoutCache(out savedRoot, out savedStack, out savedDetached);
            Matrix4x4 matrix = GetMatrix();
            if (ownerKey == 0)
            {
                if (gameWindowTable == null)
                    gameWindowTable = new GUIWindowTable();
                GUIWindowTable.current = gameWindowTable;
            }
            else
            {
                GUIWindowTable.current = GUIWindowTable.ForOwner(ownerKey);
            }

            Event e = Event.currentEvent;
            EventType kind = e.kind;
            if (kind == EventType.Paint)
                return; // EndWindows draws them
            try
            {
                GUIWindowRecord target = null;
                switch (kind)
                {
                    case EventType.Measure:
                        foreach (GUIWindowRecord window in GUIWindowTable.current.windows.Values)
                            window.usedThisFrame = false;
                        break;
                    case EventType.PointerDown:
                        focusedWindowId = -1;
                        foreach (GUIWindowRecord window in WindowsByDepth())
                        {
                            SetMatrix(window.matrix);
                            if (window.rect.Contains(e.pointerPosition))
                            {
                                target = window;
                                focusedWindowId = window.windowId;
                                window.depth = -1;
                                break;
                            }
                        }
                        if (target != null || windowOrderDirty)
                        {
                            int depth = 0;
                            foreach (GUIWindowRecord window in WindowsByDepth())
                                window.depth = depth++;
                            windowOrderDirty = false;
                        }
                        break;
                    case EventType.PointerUp:
                    case EventType.PointerDrag:
                        target = GUIUtility.capturedControl == 0 ? WindowUnderPointer() : FocusedWindow();
                        break;
                    case EventType.DragHover:
                    case EventType.DragDrop:
                    case (EventType)15:
                        target = WindowUnderPointer();
                        break;
                    default:
                        target = FocusedWindow();
                        break;
                }
                if (target != null)
                {
                    bool measure = kind == EventType.Measure;
                    target.ApplyState();
                    IDList kept = GUIUtility.currentList;
                    GUIUtility.SelectIdList(list, target.windowId, true, measure, true);
                    try
                    {
                        target.Run();
                    }
                    finally
                    {
                        GUIUtility.SelectIdList(kept, 0, false, measure, false);
                    }
                    GUIUtility.SetDidGUIWindowsEatLastEvent(true);
                }
            }
            finally
            {
                SetMatrix(matrix);
                RestoreLayoutCache(savedRoot, savedStack, savedDetached);
            }
        }

        // Closes the windows at the end of the declaring pass: the layout event lays them out and
        // forgets the windows not declared since the previous one, the paint event draws them.
        internal static void EndWindows(IDList list)
        {
            GUIFlowGroup savedRoot, savedDetached;
            System.Collections.Generic.Stack<GUIFlowGroup> savedStack;
            SaveLayoutCache(out savedRoot, out savedStack, out savedDetached);
            try
            {
                ResetState();
                Event e = Event.currentEvent;
                EventType kind = e != null ? e.kind : EventType.Ignored;
                if (kind == EventType.Measure)
                    LayOutWindows(list);
                else if (kind == EventType.Paint)
                    PaintWindows(list);
            }
            finally
            {
                RestoreLayoutCache(savedRoot, savedStack, savedDetached);
            }
        }

        static void LayOutWindows(IDList list)
        {
            GUIWindowTable table = GUIWindowTable.current;
            System.Collections.Hashtable used = new System.Collections.Hashtable();
            IDList kept = GUIUtility.currentList;
            // A window function may declare windows: walk a copy.
            System.Collections.ArrayList windows = new System.Collections.ArrayList(table.windows.Values);
            try
            {
                foreach (GUIWindowRecord window in windows)
                {
                    if (!window.usedThisFrame)
                        continue;
                    GUIFlowOption[] options = window.fixedSize
                                                  ? new GUIFlowOption[] { GUIFlow.WidthExactly(window.rect.Width),
                                                                          GUIFlow.HeightExactly(window.rect.Height) }
                                                  : null;
                    GUIFlowUtility.BeginWindowLayout(window.windowId, window.style, options);
                    window.ApplyState();
                    GUIUtility.SelectIdList(list, window.windowId, true, true, true);
                    window.Run();
                    GUIFlowUtility.LayoutRoot();
                    used[window.windowId] = window;
                }
            }
            finally
            {
                GUIUtility.SelectIdList(kept, 0, false, true, false);
            }
            table.windows = used;
        }

        static void PaintWindows(IDList list)
        {
            System.Collections.ArrayList windows = WindowsByDepth();
            windows.Reverse();
            IDList kept = GUIUtility.currentList;
            Event e = Event.currentEvent;
            try
            {
                foreach (GUIWindowRecord window in windows)
                {
                    window.ApplyState();
                    bool under = window.rect.Contains(e.pointerPosition);
                    if (!ReferenceEquals(window.style, GUIStyle.emptyStyle))
                        window.style.Draw(window.rect, window.title, under, false, focusedWindowId == window.windowId, false);
                    if (under)
                        GUIUtility.pointerConsumed = true;
                    GUIUtility.SelectIdList(list, window.windowId, true, false, true);
                    window.Run();
                }
            }
            finally
            {
                GUIUtility.SelectIdList(kept, 0, false, false, false);
            }
        }

        // The layout's current cache fields, kept around the windows so the declaring behaviour's
        // layout carries on where it was.
        static void SaveLayoutCache(out GUIFlowGroup root, out System.Collections.Generic.Stack<GUIFlowGroup> stack,
                                    out GUIFlowGroup detached)
        {
            GUIFlowCache current = GUIFlowUtility.current;
            root = current.root;
            stack = current.groupStack;
            detached = current.detachedGroups;
        }

        static void RestoreLayoutCache(GUIFlowGroup root, System.Collections.Generic.Stack<GUIFlowGroup> stack,
                                       GUIFlowGroup detached)
        {
            GUIFlowCache current = GUIFlowUtility.current;
            current.root = root;
            current.groupStack = stack;
            current.detachedGroups = detached;
        }

        // Text fields. On this platform a field is edited through the on-screen keyboard: a press
        // in the field takes the focus and opens the keyboard with the field's text, each paint
        // copies the keyboard's text into the field, and the keyboard's finish raises the changed
        // flag once. Scripts pass back the text returned last time.

        const int kNoMaximum = -1;
        const char kDefaultMask = '*';
        static readonly GUIControlContent s_ShownSecret = new GUIControlContent();

        public static string TextEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextFieldSkinStyle(), false);
        }

        public static string TextEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, false);
        }

        // Multi-line, unlike the other single-text forms.
        public static string TextEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, true);
        }

        public static string TextEntry(Rect position, GUIControlContent content, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempTextImage(content.text, content.image);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, false, maxLength, style, null);
            return temp.text;
        }

        public static string TextBlockEntry(Rect position, string text)
        {
            return TextEntryFor(position, text, kNoMaximum, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, int maxLength)
        {
            return TextEntryFor(position, text, maxLength, TextAreaSkinStyle(), true);
        }

        public static string TextBlockEntry(Rect position, string text, GUIStyle style)
        {
            return TextEntryFor(position, text, kNoMaximum, style, true);
        }

        // Single-line, unlike the other text-block forms.
        public static string TextBlockEntry(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntryFor(position, text, maxLength, style, false);
        }

        static string TextEntryFor(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            GUIControlContent temp = GUIControlContent.TempText(text);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop, position);
            TextEntryCore(position, id, temp, multiline, maxLength, style, null);
            return temp.text;
        }

        public static string SecretEntry(Rect position, string secret, char maskChar)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength)
        {
            return SecretEntry(position, secret, maskChar, maxLength, TextFieldSkinStyle());
        }

        public static string SecretEntry(Rect position, string secret, char maskChar, GUIStyle style)
        {
            return SecretEntry(position, secret, maskChar, kNoMaximum, style);
        }

        // Answers the old secret until the keyboard finishes, then the typed one.
        public static string SecretEntry(Rect position, string secret, char maskChar, int maxLength, GUIStyle style)
        {
            GUIControlContent temp = GUIControlContent.TempText(MaskForDisplay(secret, maskChar));
            bool keep = GetChanged();
            SetChanged(false);
            int id = GUIUtility.GetControlID(GUIFocusKind.TabStop);
            TextEntryCore(position, id, temp, false, maxLength, style, secret, maskChar);
            string result = GetChanged() ? temp.text : secret;
            SetChanged(GetChanged() || keep);
            return result;
        }

        // What a secret field edits and shows: the mask while painting and on presses, otherwise the
        // secret itself.
        public static string MaskForDisplay(string secret, char maskChar)
        {
            Event e = Event.currentEvent;
            EventType kind = e != null ? e.kind : EventType.Ignored;
            if (kind != EventType.Paint && kind != EventType.PointerDown)
                return secret;
            return new string(maskChar, secret != null ? secret.Length : 0);
        }

        public static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secret)
        {
            TextEntryCore(position, id, content, multiline, maxLength, style, secret, kDefaultMask);
        }

        // Edits content's text in place; a secret field is drawn with maskChar in place of every
        // character, never in the clear.
        static void TextEntryCore(Rect position, int id, GUIControlContent content, bool multiline, int maxLength,
                                  GUIStyle style, string secret, char maskChar)
        {
            if (content.text == null)
                content.text = "";
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckGUICall();
            GUITextFieldEditor editor =
                (GUITextFieldEditor)GUIUtility.ControlStateFor(typeof(GUITextFieldEditor), id);
            editor.content.text = content.text;
            editor.RememberUndo();
            editor.fieldRect = position;
            editor.style = style;
            editor.isMultiline = multiline;
            editor.controlId = id;
            // Keeps cut and copy away from a secret.
            editor.isSecret = secret != null;
            editor.ClampIndexes();

            Event e = Event.currentEvent;
            switch (e.kind)
            {
                case EventType.PointerDown:
                    if (!position.Contains(e.pointerPosition))
                        break;
                    GUIUtility.capturedControl = id;
                    if (GUIUtility.keyboardFocusControl != id)
                        GUIUtility.keyboardFocusControl = id;
                    editor.screenKeyboard =
                        iPhoneKeyboard.Show(secret ?? content.text, 0, true, multiline, secret != null);
                    e.Consume();
                    break;
                case EventType.Paint:
                    iPhoneKeyboard keyboard = editor.screenKeyboard;
                    if (keyboard != null)
                    {
                        string typed = keyboard.text ?? "";
                        if (maxLength >= 0 && typed.Length > maxLength)
                            typed = typed.Substring(0, maxLength);
                        content.text = typed;
                        if (keyboard.done)
                        {
                            editor.screenKeyboard = null;
                            SetChanged(true);
                        }
                    }
                    GUIControlContent shown = content;
                    if (secret != null)
                    {
                        s_ShownSecret.text = new string(maskChar, content.text.Length);
                        s_ShownSecret.image = content.image;
                        shown = s_ShownSecret;
                    }
                    // The editor holds what the field shows.
                    editor.content.text = shown.text;
                    style.Draw(position, shown, id, false);
                    break;
            }
        }

        // The next control-ID request records this name for its control.
        public static void NameNextControl(string name)
        {
            IDList.pendingName = name;
        }

        public static string FocusedControlName()
        {
            return GUIUtility.NameOfFocusedControl();
        }

        public static void FocusNamedControl(string name)
        {
            GUIUtility.FocusNamedControl(name);
        }
    }
}

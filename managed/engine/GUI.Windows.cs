// The immediate-mode GUI's in-game windows. Declarations record a window with the GUI state of
// the moment; the windows pass runs them front to back for input, EndWindows lays them out and
// draws them back to front.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public partial class GUI
    {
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

        // Compares records by depth without the default comparer, whose first use sets up the
        // current culture: every GUI pass sorts, most of them with no windows at all.
        sealed class ByDepth : System.Collections.IComparer
        {
            public int Compare(object a, object b)
            {
                return ((GUIWindowRecord)a).CompareTo(b);
            }
        }

        static readonly ByDepth s_ByDepth = new ByDepth();

        // The current table's windows, front first.
        public static System.Collections.ArrayList WindowsByDepth()
        {
            System.Collections.ArrayList list = new System.Collections.ArrayList(GUIWindowTable.current.windows.Values);
            if (list.Count > 1)
                list.Sort(s_ByDepth);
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
    }
}

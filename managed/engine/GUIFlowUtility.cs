// Drives the automatic layout. The GUI code of a behaviour makes the same layout calls in every
// event of a frame: the layout event (Measure) records entries and groups and, at the end of the
// pass, measures and places them; every later event replays the calls and receives the rect
// computed for each entry. A consumed event records groups but neither records nor replays plain
// rect requests. One cache per behaviour and one per in-game window; `current` holds the fields of
// the selected one. Main thread only, inside GUI passes.
using System;
using System.Collections;
using System.Collections.Generic;

namespace OrvikEngine
{
    public class GUIFlowUtility
    {
        // ID (boxed int) -> GUIFlowCache. Not generic dictionaries: their default key comparer is
        // made by reflection on first use, in the first frame's GUI pass.
        internal static readonly Hashtable behaviourCaches = new Hashtable();
        internal static readonly Hashtable windowCaches = new Hashtable();
        // Not stored in a table: its fields are overwritten with those of the selected cache.
        internal static readonly GUIFlowCache current = new GUIFlowCache();
        internal static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        // Marks gap entries (spaces).
        internal static readonly GUIStyle gapStyle = GUIFlowStyle.NewStyle();

        // The current event's kind; outside a GUI pass the pass check raises.
        internal static EventType CurrentKind()
        {
            Event e = Event.currentEvent;
            if (e == null)
            {
                GUIUtility.CheckGUICall();
                return EventType.Ignored;
            }
            return e.storedKind;
        }

        internal static GUIFlowCache SelectCache(int id, bool isWindow)
        {
            Hashtable table = isWindow ? windowCaches : behaviourCaches;
            GUIFlowCache cache = (GUIFlowCache)table[id];
            if (cache == null)
            {
                cache = new GUIFlowCache();
                table[id] = cache;
            }
            current.CopyFrom(cache);
            return cache;
        }

        internal static void BeginBehaviourLayout(int instanceId)
        {
            GUIFlowCache cache = SelectCache(instanceId, false);
            if (CurrentKind() == EventType.Measure)
                StartRecording(cache, new GUIFlowGroup());
        }

        internal static void BeginWindowLayout(int windowId, GUIStyle style, GUIFlowOption[] options)
        {
            GUIFlowCache cache = SelectCache(windowId, true);
            if (CurrentKind() != EventType.Measure)
                return;
            GUIFlowGroup root = new GUIFlowGroup();
            root.style = style;
            root.windowId = windowId;
            if (options != null)
                root.ApplyOptions(options);
            StartRecording(cache, root);
        }

        static void StartRecording(GUIFlowCache cache, GUIFlowGroup root)
        {
            cache.root = current.root = root;
            current.groupStack.Clear();
            current.groupStack.Push(root);
            cache.detachedGroups = current.detachedGroups = new GUIFlowGroup();
        }

        internal static void RunLayout()
        {
            if (CurrentKind() == EventType.Measure)
                LayoutRoot();
        }

        // A behaviour's root is never larger than the screen; a window's root fits its window.
        internal static void LayoutRoot()
        {
            GUIFlowGroup root = current.root;
            if (root.windowId == -1)
            {
                root.MeasureWidth();
                root.PlaceHorizontal(0f, Mathf.Min(Screen.width, root.maxWidth));
                root.MeasureHeight();
                root.PlaceVertical(0f, Mathf.Min(Screen.height, root.maxHeight));
            }
            else
            {
                LayoutOneGroup(root);
            }
            LayoutDetachedGroups(current.detachedGroups);
        }

        // The root over the whole screen, whatever its own maxima.
        internal static void LayoutRootToScreen()
        {
            GUIFlowGroup root = current.root;
            root.MeasureWidth();
            root.PlaceHorizontal(0f, Screen.width);
            root.MeasureHeight();
            root.PlaceVertical(0f, Screen.height);
            LayoutDetachedGroups(current.detachedGroups);
        }

        // A behaviour's root at a given width; answers the height it needs at least (0 for a window).
        internal static float LayoutRootToWidth(float width)
        {
            GUIFlowGroup root = current.root;
            if (root == null)
                return 0f;
            if (root.windowId != -1)
            {
                LayoutOneGroup(root);
                return 0f;
            }
            root.MeasureWidth();
            root.PlaceHorizontal(0f, width);
            root.MeasureHeight();
            root.PlaceVertical(0f, Mathf.Min(Screen.height, root.maxHeight));
            float needed = root.minHeight;
            LayoutDetachedGroups(current.detachedGroups);
            return needed;
        }

        internal static void LayoutDetachedGroups(GUIFlowGroup list)
        {
            foreach (GUIFlowEntry entry in list.entries)
                LayoutOneGroup((GUIFlowGroup)entry);
            list.cursor = 0;
        }

        // A detached group keeps the size its opener set; a window's root is fitted to the
        // window's rect within its own range, and the window takes the fitted rect.
        internal static void LayoutOneGroup(GUIFlowGroup group)
        {
            Rect window;
            if (!group.isWindowRoot || !GUIFlowControls.TryGetWindowRect(group.windowId, out window))
            {
                float minWidth = group.minWidth, maxWidth = group.maxWidth;
                group.MeasureWidth();
                group.PlaceHorizontal(group.rect.X, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
                float minHeight = group.minHeight, maxHeight = group.maxHeight;
                group.MeasureHeight();
                group.PlaceVertical(group.rect.Y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
                return;
            }
            group.MeasureWidth();
            group.PlaceHorizontal(window.X, Mathf.Clamp(window.Width, group.minWidth, group.maxWidth));
            group.MeasureHeight();
            group.PlaceVertical(window.Y, Mathf.Clamp(window.Height, group.minHeight, group.maxHeight));
            if (window != group.rect)
                GUIFlowControls.SetFittedWindowRect(group.windowId, group.rect);
        }

        internal static GUIFlowGroup MakeGroup(Type type)
        {
            if (type == typeof(GUIFlowGroup))
                return new GUIFlowGroup();
            if (type == typeof(GUIFlowScrollGroup))
                return new GUIFlowScrollGroup();
            if (type == null || !typeof(GUIFlowGroup).IsAssignableFrom(type))
                throw new ArgumentException("A layout group must be a GUIFlowGroup or derive from it.");
            return (GUIFlowGroup)Activator.CreateInstance(type);
        }

        // Records a group in the layout and consumed events, or takes the recorded one back; the
        // group becomes the innermost open group.
        public static GUIFlowGroup OpenGroup(GUIStyle style, GUIFlowOption[] options, Type type)
        {
            return Open(current.root, style, options, type);
        }

        // As OpenGroup, but the group is laid out by itself instead of inside the current group.
        public static GUIFlowGroup OpenDetachedGroup(GUIStyle style, Type type)
        {
            return Open(current.detachedGroups, style, null, type);
        }

        static GUIFlowGroup Open(GUIFlowGroup parent, GUIStyle style, GUIFlowOption[] options, Type type)
        {
            EventType kind = CurrentKind();
            GUIFlowGroup group;
            if (kind == EventType.Measure || kind == EventType.Consumed)
            {
                group = MakeGroup(type);
                group.style = style;
                if (options != null)
                    group.ApplyOptions(options);
                parent.Add(group);
            }
            else
            {
                group = parent.GetNext() as GUIFlowGroup;
                if (group == null)
                    throw new ArgumentException(
                        "A layout group was opened where a control was recorded; the GUI code must make the same " +
                        "layout calls in every event. The event was " + kind);
                group.cursor = 0;
            }
            current.groupStack.Push(group);
            current.root = group;
            return group;
        }

        // The name says which call closed the group; it is not used.
        public static void CloseGroup(string name)
        {
            current.groupStack.Pop();
            current.root = current.groupStack.Peek();
        }

        public static GUIFlowGroup CurrentGroup()
        {
            return current.root;
        }

        public static Rect RequestRect(float width, float height)
        {
            return RequestRectRange(width, width, height, height, GUIFlowStyle.Empty, null);
        }

        public static Rect RequestRect(float width, float height, GUIStyle style)
        {
            return RequestRectRange(width, width, height, height, style, null);
        }

        public static Rect RequestRect(float width, float height, params GUIFlowOption[] options)
        {
            return RequestRectRange(width, width, height, height, GUIFlowStyle.Empty, options);
        }

        public static Rect RequestRect(float width, float height, GUIStyle style, params GUIFlowOption[] options)
        {
            return RequestRectRange(width, width, height, height, style, options);
        }

        public static Rect RequestRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return RequestRectRange(minWidth, maxWidth, minHeight, maxHeight, GUIFlowStyle.Empty, null);
        }

        public static Rect RequestRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return RequestRectRange(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect RequestRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                       params GUIFlowOption[] options)
        {
            return RequestRectRange(minWidth, maxWidth, minHeight, maxHeight, GUIFlowStyle.Empty, options);
        }

        public static Rect RequestRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                       params GUIFlowOption[] options)
        {
            return RequestRectRange(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        public static Rect RequestRectRange(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                            GUIStyle style, GUIFlowOption[] options)
        {
            EventType kind = CurrentKind();
            if (kind == EventType.Measure)
            {
                current.root.Add(new GUIFlowEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                return placeholderRect;
            }
            if (kind == EventType.Consumed)
                return placeholderRect;
            return current.root.GetNext().rect;
        }

        public static Rect RequestContentRect(GUIControlContent content, GUIStyle style)
        {
            return RequestContentRect(content, style, null);
        }

        // The rect for a control showing content in style: word-wrapped text is measured at the
        // width it gets, anything else at its own size.
        public static Rect RequestContentRect(GUIControlContent content, GUIStyle style, params GUIFlowOption[] options)
        {
            GUIUtility.CheckGUICall();
            EventType kind = CurrentKind();
            if (kind == EventType.Measure)
            {
                if (style == null)
                    style = GUIFlowStyle.Empty;
                if (GUIFlowStyle.HeightFollowsWidth(style))
                {
                    current.root.Add(new GUIFlowSizedEntry(style, content, options));
                }
                else
                {
                    Vector2 size = GUIFlowStyle.ContentSize(style, content);
                    current.root.Add(new GUIFlowEntry(size.x, size.x, size.y, size.y, style, options));
                }
                return placeholderRect;
            }
            if (kind == EventType.Consumed)
                return placeholderRect;
            return current.root.GetNext().rect;
        }

        // The rect handed out last in the current group.
        public static Rect LastRect()
        {
            EventType kind = CurrentKind();
            if (kind == EventType.Measure || kind == EventType.Consumed)
                return placeholderRect;
            return current.root.GetLast();
        }

        public static Rect RequestAspectRect(float aspect)
        {
            return RequestAspectRect(aspect, GUIFlowStyle.Empty, null);
        }

        public static Rect RequestAspectRect(float aspect, GUIStyle style)
        {
            return RequestAspectRect(aspect, style, null);
        }

        public static Rect RequestAspectRect(float aspect, params GUIFlowOption[] options)
        {
            return RequestAspectRect(aspect, GUIFlowStyle.Empty, options);
        }

        // The style does not reach the entry: an aspect entry is measured by its ratio alone.
        public static Rect RequestAspectRect(float aspect, GUIStyle style, params GUIFlowOption[] options)
        {
            EventType kind = CurrentKind();
            if (kind == EventType.Measure)
            {
                current.root.Add(new GUIFlowAspectEntry(aspect, options));
                return placeholderRect;
            }
            if (kind == EventType.Consumed)
                return placeholderRect;
            return current.root.GetNext().rect;
        }

        // The style that marks spaces; spaces never stretch by the style's flag.
        public static GUIStyle GapStyle()
        {
            GUIFlowStyle.SetStretchWidth(gapStyle, false);
            return gapStyle;
        }
    }
}

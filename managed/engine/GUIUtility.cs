// The managed side of the GUI pass protocol: the pass begin and end the engine enters by name,
// the check that GUI calls run inside a pass, the early exit, control IDs and per-control state.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUIUtility
    {
        static int s_KeyboardControl;
        static int s_CapturedControl;
        static bool s_InPass;
        static int s_SkinMode;
        static int s_RunningScriptId;
        static IDList s_CurrentList;
        // Stands for "no rectangle" in control-ID requests.
        internal static readonly Rect s_PlaceholderRect = new Rect(0, 0, 1, 1);

        // The tab search of the current key press and the rectangles met during key presses.
        internal static TabSearchState s_TabSearch = TabSearchState.Idle;
        internal static int s_FirstTabID, s_PreviousTabID, s_NextTabID, s_LastTabID;
        internal static Hashtable s_FocusRects = new Hashtable();
        internal static object s_FocusScrollView;

        internal static void BeginGUI(Event e, int skinMode, int scriptInstanceId, bool useLayout, IDList list)
        {
            s_InPass = true;
            s_SkinMode = skinMode;
            s_RunningScriptId = scriptInstanceId;
            GUI.SetSkin(null);
            Event.currentEvent = e;
            GUI.s_PassHoverTooltip = "";
            GUI.ResetState();
            EventType kind = e.kind;
            GUIClip.Begin(e, (int)kind);
            SelectIdList(list, scriptInstanceId, false, kind == EventType.Measure, true);
            if (useLayout)
                GUIFlowUtility.BeginBehaviourLayout(scriptInstanceId);
            GUI.SetChanged(false);
        }

        internal static void EndGUI(bool layout, bool windows, IDList list)
        {
            try
            {
                s_CurrentList = list;
                Event current = Event.currentEvent;
                if (layout && current != null && current.kind == EventType.Measure)
                    GUIFlowUtility.RunLayout();
                if (windows)
                    GUI.EndWindows(GetInGameWindowsIDList() as IDList);
                SelectIdList(list, s_RunningScriptId, false, false, true);
                GUIClip.End((int)(current != null ? current.kind : EventType.Ignored));
            }
            finally
            {
                Event.currentEvent = null;
                Internal_ExitGUI();
                s_InPass = false;
                s_CurrentList = null;
            }
        }

        // True when the exception was the pass's own exit, which then closes the pass.
        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            try
            {
                GUIClip.EndThroughException();
            }
            finally
            {
                Internal_ExitGUI();
                s_InPass = false;
                s_CurrentList = null;
            }
            return true;
        }

        public static void CheckGUICall()
        {
            if (!s_InPass)
                throw new ArgumentException("GUI functions can only be called from inside OnGUI.");
        }

        public static void AbortGUIPass()
        {
            throw new GUIExitException();
        }

        internal static void SelectIdList(IDList list, int scriptId, bool isWindow, bool clearFocusList, bool rewind)
        {
            s_CurrentList = list;
            GUIFlowUtility.SelectCache(scriptId, isWindow);
            if (rewind && s_CurrentList != null)
                s_CurrentList.BeginPass(clearFocusList);
        }

        internal static IDList currentList
        {
            get { return s_CurrentList; }
        }

        public static int runningScriptId
        {
            get { return s_RunningScriptId; }
        }

        internal static bool IsTabStop(GUIFocusKind focus)
        {
            return focus == GUIFocusKind.TabStop || (int)focus >= 3;
        }

        public static int GetControlID(GUIFocusKind focus)
        {
            return s_CurrentList.GetNext(0, focus);
        }

        public static int GetControlID(int hint, GUIFocusKind focus)
        {
            return s_CurrentList.GetNext(hint, focus);
        }

        public static int GetControlID(GUIFocusKind focus, Rect rect)
        {
            return s_CurrentList.GetNext(0, focus, rect);
        }

        public static int GetControlID(int hint, GUIFocusKind focus, Rect rect)
        {
            return s_CurrentList.GetNext(hint, focus, rect);
        }

        public static void SkipToControl(int id)
        {
            s_CurrentList.SkipTo(id);
        }

        // The control's state object of exactly that type, made on first request.
        public static object ControlStateFor(Type type, int id)
        {
            object state = IDList.stateObjects[id];
            if (state != null && state.GetType() == type)
                return state;
            state = Activator.CreateInstance(type);
            IDList.stateObjects[id] = state;
            return state;
        }

        public static object FindControlState(Type type, int id)
        {
            object state = IDList.stateObjects[id];
            return type.IsInstanceOfType(state) ? state : null;
        }

        public static GUISkin GetDefaultSkin()
        {
            return LoadSkinForMode(s_SkinMode);
        }

        internal static GUISkin LoadSkinForMode(int mode)
        {
            Object skin = Internal_LoadSkin(mode, typeof(GUISkin));
            return (object)skin != null && skin.GetType() == typeof(GUISkin) ? (GUISkin)skin : null;
        }

        // The control that owns the pointer between press and release; 0 for none.
        public static int capturedControl
        {
            get { return s_CapturedControl; }
            set { s_CapturedControl = value; }
        }

        // The control that receives key events; 0 for none.
        public static int keyboardFocusControl
        {
            get { return s_KeyboardControl; }
            set { s_KeyboardControl = value; }
        }

        // The control that has the keyboard focus, kept for the engine's GUI router.
        static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        static void Internal_SetKeyboardControl(int control)
        {
            s_KeyboardControl = control;
        }

        // A built-in skin by index (0..2); null for any other index and for an empty entry.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_LoadSkin(int skinIndex, System.Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ExitGUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        // The in-game windows' IDList (typed loosely: hosts may run without that class).
        internal static extern object GetInGameWindowsIDList();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string get_systemCopyBuffer();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_systemCopyBuffer(string value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetHasKeyboardControl(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardDirection(int direction);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetKeyboardDirection();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool CurrentScriptHasKeyboardFocus();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool GetMouseUsed();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetMouseUsed(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardScriptInstanceID(int instanceID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool get_textFieldInput();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void set_textFieldInput(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string get_compositionString();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_get_textFieldCursorPos(out Vector2 position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_set_textFieldCursorPos(ref Vector2 position);
    }
}

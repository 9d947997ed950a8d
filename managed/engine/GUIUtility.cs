// The managed side of the GUI pass protocol: the pass begin and end the engine enters by name,
// the check that GUI calls run inside a pass, the early exit, control IDs and per-control state;
// keyboard focus with tab navigation, named controls, the engine's input state, and conversions
// between GUI and screen space. Main thread only, inside GUI passes unless noted.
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
                // Scroll views the exit skipped over are closed with the pass.
                GUI.s_ScrollViewStack.Clear();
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

        // The content's hash is the hint: equal texts, equal hints.
        public static int GetControlID(GUIControlContent content, GUIFocusKind focus)
        {
            return s_CurrentList.GetNext(content.GetHashCode(), focus);
        }

        public static int GetControlID(GUIFocusKind focus, Rect rect)
        {
            return s_CurrentList.GetNext(0, focus, rect);
        }

        public static int GetControlID(int hint, GUIFocusKind focus, Rect rect)
        {
            return s_CurrentList.GetNext(hint, focus, rect);
        }

        public static int GetControlID(GUIControlContent content, GUIFocusKind focus, Rect rect)
        {
            return s_CurrentList.GetNext(content.GetHashCode(), focus, rect);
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

        // The control that receives key events; 0 for none. Setting it, even to the same value,
        // tells the old control's state it lost focus and the new one's it gained it, and makes the
        // running behaviour the engine's keyboard behaviour.
        public static int keyboardFocusControl
        {
            get { return s_KeyboardControl; }
            set
            {
                GUIFocusListener lost = FindControlState(typeof(GUIFocusListener), s_KeyboardControl) as GUIFocusListener;
                if (lost != null)
                    lost.FocusLost();
                s_KeyboardControl = value;
                SetKeyboardScriptInstanceID(s_RunningScriptId);
                GUIFocusListener gained = FindControlState(typeof(GUIFocusListener), value) as GUIFocusListener;
                if (gained != null)
                    gained.FocusGained();
            }
        }

        // Plain reads and writes for the engine (it clears the focus after an unused press): no
        // listener is told, the keyboard behaviour stays.
        static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        static void Internal_SetKeyboardControl(int control)
        {
            s_KeyboardControl = control;
        }

        // Entered by the engine before the passes of a tab key press; the key-press pass's
        // control-ID requests fill the search in.
        static void BeginTabControlSearch()
        {
            s_TabSearch = TabSearchState.SeekingCurrent;
            s_FirstTabID = s_PreviousTabID = s_NextTabID = s_LastTabID = 0;
        }

        // Entered by the engine when no behaviour used the tab key press: +1 forward, -1 backward.
        // Moves the focus without telling listeners; the search stays as it is until the next one.
        static void EndTabControlSearch(int direction)
        {
            if (s_TabSearch == TabSearchState.Idle)
            {
                Debug.ReportError("Tab control search ended without a search begun; direction " + direction);
                return;
            }
            if (direction == 1)
                s_KeyboardControl = s_TabSearch == TabSearchState.NextFound ? s_NextTabID : s_FirstTabID;
            else if (direction == -1)
            {
                if (s_TabSearch == TabSearchState.SeekingCurrent)
                    s_KeyboardControl = s_LastTabID;
                else // the focus was met: the stop before it, or round to the last from the first
                    s_KeyboardControl = s_PreviousTabID != 0 ? s_PreviousTabID : s_LastTabID;
            }
        }

        // Moves the focus to the tab stop after (or before) id in the current list's tab stops of
        // the latest key press; -1 starts before the first (or after the last). At either end the
        // focus goes round, or with handOut stays and only the engine's keyboard direction is set.
        public static void MoveFocusFrom(int id, bool forward, bool handOut)
        {
            CheckGUICall();
            System.Collections.Generic.List<int> stops = s_CurrentList.focusList;
            int n = stops.Count;
            int start = id == -1 ? (forward ? -1 : n) : stops.IndexOf(id);
            if (id != -1 && start < 0)
                start = n;
            int target = forward ? start + 1 : start - 1;
            if (target >= n)
            {
                if (handOut)
                    SetKeyboardDirection(1);
                else if (n >= 1)
                    keyboardFocusControl = stops[0];
            }
            else if (target < 0)
            {
                if (handOut)
                    SetKeyboardDirection(-1);
                else if (n >= 1)
                    keyboardFocusControl = stops[n - 1];
            }
            else
                keyboardFocusControl = stops[target];
        }

        // As MoveFocusFrom from the focused control, handing the focus out at the ends; a new focus
        // inside a scroll view is scrolled into sight.
        public static void MoveFocusOutward(bool forward)
        {
            int before = s_KeyboardControl;
            MoveFocusFrom(before, forward, true);
            if (s_KeyboardControl != before && s_FocusScrollView != null && s_FocusRects.ContainsKey(s_KeyboardControl))
                GUI.RevealInScrollView(s_FocusScrollView, (Rect)s_FocusRects[s_KeyboardControl]);
        }

        // A tab key press moves the focus to the next tab stop (the previous with shift), going
        // round at the ends; nothing when the focused control is no tab stop of the latest press.
        public static void HandleTabKey()
        {
            Event current = Event.currentEvent;
            if (current == null || current.kind != EventType.KeyPress || current.pressedKey != KeySymbol.Tab)
                return;
            CheckGUICall();
            if (!s_CurrentList.focusList.Contains(s_KeyboardControl))
                return;
            MoveFocusFrom(s_KeyboardControl, !current.shiftHeld, false);
        }

        public static void ClearFocusRects()
        {
            s_FocusRects.Clear();
            s_FocusScrollView = null;
        }

        // The next control-ID request records its control under this name.
        public static void NameNextControl(string name)
        {
            IDList.pendingName = name;
        }

        // Gives the control recorded under name the focus, with its window and behaviour; a name
        // never recorded does nothing.
        public static void FocusNamedControl(string name)
        {
            NamedControlRecord record = IDList.namedControls[name] as NamedControlRecord;
            if (record != null && record.controlId != s_KeyboardControl)
                record.Restore();
        }

        // The name recorded for the focused control, or "".
        public static string NameOfFocusedControl()
        {
            if (s_KeyboardControl < 0)
                return "";
            foreach (DictionaryEntry entry in IDList.namedControls)
            {
                NamedControlRecord record = entry.Value as NamedControlRecord;
                if (record != null && record.controlId == s_KeyboardControl)
                    return (string)entry.Key;
            }
            return "";
        }

        // Whether the GUI took the pointer; the engine keeps what is set during its repaint only.
        public static bool pointerConsumed
        {
            get { return GetMouseUsed(); }
            set { SetMouseUsed(value); }
        }

        // Where the focused text field's caret is, in screen pixels.
        public static Vector2 textCursorPosition
        {
            get
            {
                Vector2 position;
                INTERNAL_get_textFieldCursorPos(out position);
                return position;
            }
            set { INTERNAL_set_textFieldCursorPos(ref value); }
        }

        // From the current GUI space (matrix and clips) to screen pixels, and back.
        public static Vector2 GUIToScreen(Vector2 point)
        {
            return GUIClip.Unclip(point);
        }

        public static Vector2 ScreenToGUI(Vector2 point)
        {
            return GUIClip.Clip(point);
        }

        // Rotates the GUI about a pivot given in the current clip's space; the pivot is placed
        // without the GUI matrix, and the rotation goes in front of it.
        public static void RotateAboutPivot(float angle, Vector2 pivot)
        {
            Matrix4x4 old = GUI.GetMatrix();
            GUI.SetMatrix(Matrix4x4.Identity);
            Vector2 p = GUIClip.Unclip(pivot);
            Vector3 at = new Vector3(p.x, p.y, 0);
            Matrix4x4 turn = Matrix4x4.TRS(at, Quaternion.Euler(0, 0, angle), new Vector3(1, 1, 1)) *
                             Matrix4x4.TRS(-at, Quaternion.Identity, new Vector3(1, 1, 1));
            GUI.SetMatrix(turn * old);
        }

        // Scales the GUI about a pivot placed through the current GUI matrix; the scaling goes in
        // front of it.
        public static void ScaleAboutPivot(Vector2 scale, Vector2 pivot)
        {
            Matrix4x4 old = GUI.GetMatrix();
            Vector2 p = GUIClip.Unclip(pivot);
            Vector3 at = new Vector3(p.x, p.y, 0);
            Matrix4x4 grow = Matrix4x4.TRS(at, Quaternion.Identity, new Vector3(scale.x, scale.y, 1)) *
                             Matrix4x4.TRS(-at, Quaternion.Identity, new Vector3(1, 1, 1));
            GUI.SetMatrix(grow * old);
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

// A GUI event. The engine's input record lies inline, right after the object header, laid out
// for LP64 exactly as the native record (48 bytes, the command name's address at 40).
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        internal int m_Type;
        internal float m_MousePositionX;
        internal float m_MousePositionY;
        internal float m_DeltaX;
        internal float m_DeltaY;
        internal int m_Button;
        internal int m_Modifiers;
        internal float m_Pressure;
        internal int m_ClickCount;
        internal char m_Character;
        internal ushort m_KeyCode;
        internal IntPtr m_CommandName; // owned C string, or zero

        internal const int kRecordSize = 48;
        internal const int kCommandNameOffset = 40;

        static Event s_Current;
        static System.Collections.Generic.Dictionary<string, int> s_KeyNameTable;

        public Event()
        {
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentNullException("other");
            CopyInternal(other, this);
        }

        ~Event()
        {
            if (m_CommandName != IntPtr.Zero)
                m_CommandName = ConvertStringToCString(m_CommandName, null);
        }

        // The event of the GUI pass that is running.
        public static Event currentEvent
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        public EventType storedKind
        {
            get { return (EventType)m_Type; }
            set { m_Type = (int)value; }
        }

        // The kind as the running code sees it: outside the clip area pointer presses and releases
        // are not for it, and a disabled GUI sees only its passes.
        public EventType kind
        {
            get
            {
                EventType stored = (EventType)m_Type;
                if (!ReferenceEquals(this, s_Current))
                    return stored;
                if (!GUI.GetEnabled())
                    return IsPassOrConsumed(stored) ? stored : EventType.Ignored;
                if (GUIClip.get_enabled())
                    return stored;
                switch (stored)
                {
                    case EventType.PointerDown:
                    case EventType.PointerUp:
                    case EventType.DragHover:
                    case EventType.DragDrop:
                        return EventType.Ignored;
                    default:
                        return stored;
                }
            }
        }

        static bool IsPassOrConsumed(EventType kind)
        {
            return kind == EventType.Paint || kind == EventType.Measure || kind == EventType.Consumed;
        }

        // The kind as one control sees it: the control that captured the pointer keeps getting
        // pointer events wherever the pointer is, and the focused control its keys.
        public EventType KindForControl(int controlID)
        {
            int captured = GUIUtility.capturedControl;
            if (captured == 0)
                return kind;
            EventType stored = (EventType)m_Type;
            switch (stored)
            {
                case EventType.PointerDown:
                case EventType.PointerUp:
                case EventType.PointerMove:
                case EventType.PointerDrag:
                    if (!GUI.GetEnabled())
                        return EventType.Ignored;
                    return GUIClip.get_enabled() || controlID == captured ? stored : EventType.Ignored;
                case EventType.KeyPress:
                case EventType.KeyRelease:
                case EventType.Wheel:
                    if (!GUI.GetEnabled())
                        return EventType.Ignored;
                    return GUIClip.get_enabled() || controlID == captured ||
                                   controlID == GUIUtility.keyboardFocusControl
                               ? stored
                               : EventType.Ignored;
                default:
                    return stored;
            }
        }

        public Vector2 pointerPosition
        {
            get { return new Vector2(m_MousePositionX, m_MousePositionY); }
            set
            {
                m_MousePositionX = value.x;
                m_MousePositionY = value.y;
            }
        }

        public Vector2 pointerDelta
        {
            get { return new Vector2(m_DeltaX, m_DeltaY); }
            set
            {
                m_DeltaX = value.x;
                m_DeltaY = value.y;
            }
        }

        // Events carry no ray; a fixed one keeps callers working.
        public Ray pointerRay
        {
            get { return new Ray(new Vector3(0, 1, 0), new Vector3(0, 1, 0)); }
            set { }
        }

        public int pointerButton
        {
            get { return m_Button; }
            set { m_Button = value; }
        }

        public int clickTally
        {
            get { return m_ClickCount; }
            set { m_ClickCount = value; }
        }

        public float pointerPressure
        {
            get { return m_Pressure; }
            set { m_Pressure = value; }
        }

        public EventFlags modifierFlags
        {
            get { return (EventFlags)m_Modifiers; }
            set { m_Modifiers = (int)value; }
        }

        bool HasFlag(EventFlags flag) { return (m_Modifiers & (int)flag) != 0; }

        void SetFlag(EventFlags flag, bool on)
        {
            if (on)
                m_Modifiers |= (int)flag;
            else
                m_Modifiers &= ~(int)flag;
        }

        public bool shiftHeld { get { return HasFlag(EventFlags.Shift); } set { SetFlag(EventFlags.Shift, value); } }
        public bool controlHeld { get { return HasFlag(EventFlags.Control); } set { SetFlag(EventFlags.Control, value); } }
        public bool altHeld { get { return HasFlag(EventFlags.Alt); } set { SetFlag(EventFlags.Alt, value); } }
        public bool commandHeld { get { return HasFlag(EventFlags.Command); } set { SetFlag(EventFlags.Command, value); } }
        public bool flag16Set { get { return HasFlag(EventFlags.Flag16); } set { SetFlag(EventFlags.Flag16, value); } }
        public bool flag32Set { get { return HasFlag(EventFlags.Flag32); } set { SetFlag(EventFlags.Flag32, value); } }
        public bool specialKey { get { return HasFlag(EventFlags.SpecialKey); } }

        public char typedCharacter
        {
            get { return m_Character; }
            set { m_Character = value; }
        }

        public KeySymbol pressedKey
        {
            get { return (KeySymbol)m_KeyCode; }
            set { m_KeyCode = (ushort)value; }
        }

        public string commandText
        {
            get { return ConvertCStringToString(m_CommandName); }
            set { m_CommandName = ConvertStringToCString(m_CommandName, value); }
        }

        public void Consume()
        {
            m_Type = (int)EventType.Consumed;
        }

        public bool IsKeyEvent
        {
            get
            {
                EventType k = kind;
                return k == EventType.KeyPress || k == EventType.KeyRelease;
            }
        }

        public bool IsPointerEvent
        {
            get
            {
                EventType k = kind;
                return k == EventType.PointerDown || k == EventType.PointerUp || k == EventType.PointerMove ||
                       k == EventType.PointerDrag;
            }
        }

        // Names for FromKeyString, by row of KeyRows.
        static readonly string[] kKeyNames = {
            "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
            "[.]", "[/]", "[-]", "[+]", "[=]", "[equals]", "[enter]",
            "up", "down", "left", "right", "insert", "home", "end",
            "pgdown", "page up", "pgup", "page down",
            "backspace", "delete", "tab",
            "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
            "escape", "return", "space",
        };

        // Per row: character, key code, and what happens to SpecialKey (0 unchanged, 1 set, -1 clear).
        static readonly int[,] kKeyRows = {
            { '0', 256, 0 }, { '1', 257, 0 }, { '2', 258, 0 }, { '3', 259, 0 }, { '4', 260, 0 },
            { '5', 261, 0 }, { '6', 262, 0 }, { '7', 263, 0 }, { '8', 264, 0 }, { '9', 265, 0 },
            { '.', 266, 0 }, { '/', 267, 0 }, { '-', 269, 0 }, { '+', 270, 0 }, { '=', 272, 0 }, { '=', 272, 0 },
            { 10, 271, 0 },
            { 0, 273, 1 }, { 0, 274, 1 }, { 0, 276, 1 }, { 0, 275, 1 }, { 0, 277, 1 }, { 0, 278, 1 }, { 0, 279, 1 },
            { 0, 281, 1 }, { 0, 280, 1 }, { 0, 280, 1 }, { 0, 281, 1 },
            { 0, 8, 1 }, { 0, 127, 1 }, { 0, 9, 0 },
            { 0, 282, 1 }, { 0, 283, 1 }, { 0, 284, 1 }, { 0, 285, 1 }, { 0, 286, 1 }, { 0, 287, 1 }, { 0, 288, 1 },
            { 0, 289, 1 }, { 0, 290, 1 }, { 0, 291, 1 }, { 0, 292, 1 }, { 0, 293, 1 }, { 0, 294, 1 }, { 0, 295, 1 },
            { 0, 296, 1 },
            { 0, 27, 0 }, { 10, 13, -1 }, { 32, 32, -1 },
        };

        // A key press from a description: modifier prefixes (& Alt, ^ Control, % Command,
        // # Shift), then a key name, one character or a KeySymbol name.
        public static Event FromKeyString(string key)
        {
            Event e = new Event();
            e.m_Type = (int)EventType.KeyPress;
            if (key == null || key == "")
                return e;

            int start = 0;
            bool prefixed = false;
            for (; start < key.Length; ++start)
            {
                EventFlags flag;
                switch (key[start])
                {
                    case '&': flag = EventFlags.Alt; break;
                    case '^': flag = EventFlags.Control; break;
                    case '%': flag = EventFlags.Command; break;
                    case '#': flag = EventFlags.Shift; break;
                    default: flag = EventFlags.None; break;
                }
                if (flag == EventFlags.None)
                    break;
                e.m_Modifiers |= (int)flag;
                prefixed = true;
            }
            string rest = key.Substring(start).ToLower();

            if (s_KeyNameTable == null)
            {
                s_KeyNameTable = new System.Collections.Generic.Dictionary<string, int>(49);
                for (int i = 0; i < kKeyNames.Length; ++i)
                    s_KeyNameTable[kKeyNames[i]] = i;
            }
            int row;
            if (s_KeyNameTable.TryGetValue(rest, out row))
            {
                e.m_Character = (char)kKeyRows[row, 0];
                e.m_KeyCode = (ushort)kKeyRows[row, 1];
                if (kKeyRows[row, 2] > 0)
                    e.m_Modifiers |= (int)EventFlags.SpecialKey;
                else if (kKeyRows[row, 2] < 0)
                    e.m_Modifiers &= ~(int)EventFlags.SpecialKey;
                return e;
            }

            if (rest.Length == 1)
            {
                e.m_Character = char.ToLower(rest[0]);
                e.m_KeyCode = (ushort)e.m_Character;
                if (prefixed)
                    e.m_Character = '\0';
                return e;
            }

            try
            {
                e.m_KeyCode = (ushort)(KeySymbol)Enum.Parse(typeof(KeySymbol), rest, true);
            }
            catch (ArgumentException)
            {
                Debug.ReportError("Unknown key in key description: " + rest);
            }
            catch (OverflowException)
            {
                Debug.ReportError("Unknown key in key description: " + rest);
            }
            return e;
        }

        public override bool Equals(object other)
        {
            if (other == null)
                return false;
            if (ReferenceEquals(this, other))
                return true;
            Event e = other as Event;
            if (e == null)
                return false;
            if (kind != e.kind || m_Modifiers != e.m_Modifiers)
                return false;
            if (IsKeyEvent)
                return m_KeyCode == e.m_KeyCode;
            if (IsPointerEvent)
                return pointerPosition == e.pointerPosition;
            return false;
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (IsKeyEvent)
                hash = m_KeyCode;
            else if (IsPointerEvent)
                hash = pointerPosition.GetHashCode();
            return hash * 37 | m_Modifiers;
        }

        public override string ToString()
        {
            if (IsKeyEvent)
            {
                if (m_Character == 0)
                    return String.Format("Event:{0}   Modifiers: {1}   KeyCode: {2}", kind, modifierFlags, pressedKey);
                return String.Format("Event:" + kind + "   Character:" + (int)m_Character + "   Modifiers:" +
                                     modifierFlags + "   KeyCode:" + pressedKey);
            }
            if (IsPointerEvent)
                return String.Format("Event: {0}   Position: {1} Modifiers: {2}", kind, pointerPosition, modifierFlags);
            return "" + kind;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void CopyInternal(Event from, Event to);

        // Frees previous (unless zero) and answers a new UTF-8 copy of text.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr ConvertStringToCString(IntPtr previous, string text);

        // "" for zero.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string ConvertCStringToString(IntPtr text);
    }
}

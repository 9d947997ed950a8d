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

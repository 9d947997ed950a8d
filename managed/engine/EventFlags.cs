// Modifier keys held during an Event; SpecialKey marks a key that types no character.
using System;

namespace OrvikEngine
{
    [Flags]
    public enum EventFlags
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        Flag16 = 16,
        Flag32 = 32,
        SpecialKey = 64,
    }
}

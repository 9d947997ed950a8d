// What an Event carries: a pointer or key action, a GUI pass, or a marker that it is not for the
// running code (Ignored) or already used (Consumed).

namespace OrvikEngine
{
    public enum EventType
    {
        PointerDown = 0,
        PointerUp = 1,
        PointerMove = 2,
        PointerDrag = 3,
        KeyPress = 4,
        KeyRelease = 5,
        Wheel = 6,
        Paint = 7,
        Measure = 8,
        DragHover = 9,
        DragDrop = 10,
        Ignored = 11,
        Consumed = 12,
    }
}

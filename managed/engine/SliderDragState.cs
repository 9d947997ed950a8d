// What a slider keeps between events while its thumb is dragged: where the drag began along the
// track and the value then. One per control ID, in the control-state store.

namespace OrvikEngine
{
    internal sealed class SliderDragState
    {
        internal float dragStartPosition;
        internal float dragStartValue;
        internal bool dragging;
    }
}

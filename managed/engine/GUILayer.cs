// The camera component that draws the GUI elements over the camera's image and finds the element
// under a screen point.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class GUILayer : Behaviour
    {
        public GUILayer()
        {
        }

        // The topmost element under the screen position's x and y, or null.
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}

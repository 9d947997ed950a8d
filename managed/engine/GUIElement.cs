// The base of the screen-space elements (GUIText, GUITexture) that a camera's GUILayer draws over
// its image: their transform's x and y are viewport fractions, its z the drawing order.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class GUIElement : Behaviour
    {
        public GUIElement()
        {
        }

        // Whether the screen position's x and y lie in the element's rectangle for the camera; z is
        // not used. Without a camera the whole screen is the reference.
        public bool HitTest(Vector3 screenPosition, Camera camera)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, camera);
        }

        public bool HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_HitTest(GUIElement self, ref Vector3 screenPosition, Camera camera);

        // The element's rectangle on the screen in pixels (y up) for the camera.
        public Rect GetScreenRect(Camera camera)
        {
            Rect value;
            GetScreenRect(camera, out value);
            return value;
        }

        public Rect GetScreenRect()
        {
            Rect value;
            GetScreenRect(null, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetScreenRect(Camera camera, out Rect value);
    }
}

// Turns the mouse position and button 0 into messages to the game objects under the pointer, for
// scripts that want them: the engine never calls it, a script calls SendMouseEvents once a frame.
// Channel 0 is GUI elements (through each camera's GUI layer), channel 1 colliders (through a
// physics ray from each camera). Main thread.
namespace OrvikEngine
{
    public static class MouseEventSender
    {
        const string kMouseDown = "OnMouseDown";
        const string kMouseUp = "OnMouseUp";
        const string kMouseDrag = "OnMouseDrag";
        const string kMouseEnter = "OnMouseEnter";
        const string kMouseOver = "OnMouseOver";
        const string kMouseExit = "OnMouseExit";

        // Rays never see the built-in "Ignore Raycast" layer.
        const int kIgnoreRaycastLayerBit = 1 << 2;

        // Per channel, for the life of the domain: the hover target of the last call and the
        // target pressed and still held.
        static MouseHitInfo[] lastHits = new MouseHitInfo[2];
        static MouseHitInfo[] mouseDownHits = new MouseHitInfo[2];

        public static void SendMouseEvents()
        {
            Vector3 mouse = Input.mousePosition;
            Camera[] cameras = Camera.allCameras;
            MouseHitInfo guiHit = new MouseHitInfo();
            MouseHitInfo colliderHit = new MouseHitInfo();

            // A pointer the GUI has taken this frame is over nothing else.
            if (!GUIUtility.GetMouseUsed())
            {
                // In order: a later camera draws over an earlier one, so its hits win.
                foreach (Camera camera in cameras)
                    HitTest(camera, mouse, ref guiHit, ref colliderHit);
            }

            SendEvents(0, guiHit);
            SendEvents(1, colliderHit);
        }

        static void HitTest(Camera camera, Vector3 mouse, ref MouseHitInfo guiHit, ref MouseHitInfo colliderHit)
        {
            if (!camera)
                return;
            // Half-open in x and y, and false for NaN.
            Rect rect = camera.pixelRect;
            if (!(mouse.x >= rect.X && mouse.x < rect.X + rect.Width && mouse.y >= rect.Y &&
                  mouse.y < rect.Y + rect.Height))
                return;

            GUILayer layer = (GUILayer)camera.GetComponent(typeof(GUILayer));
            if (layer)
            {
                GUIElement element = layer.HitTest(mouse);
                if (element)
                    guiHit = new MouseHitInfo(element.gameObject, camera);
            }

            float far = camera.farClipPlane;
            if (far > 0.0f)
            {
                RaycastHit hit;
                Ray ray = camera.ScreenPointToRay(mouse);
                if (Physics.Raycast(ray, out hit, far, camera.cullingMask & ~kIgnoreRaycastLayerBit))
                {
                    // A body answers for all of its colliders.
                    Rigidbody body = hit.rigidbody;
                    GameObject target = body ? body.gameObject : hit.collider.gameObject;
                    colliderHit = new MouseHitInfo(target, camera);
                    return;
                }
            }
            // A camera that clears its colour hides the colliders seen through earlier cameras.
            CameraClearFlags clear = camera.clearFlags;
            if (clear == CameraClearFlags.Skybox || clear == CameraClearFlags.SolidColor)
                colliderHit = new MouseHitInfo();
        }

        static void SendEvents(int channel, MouseHitInfo hit)
        {
            MouseHitInfo pressed;
            if (Input.GetMouseButtonDown(0))
                pressed = hit;
            else if (Input.GetMouseButton(0))
                pressed = mouseDownHits[channel];
            else
                pressed = new MouseHitInfo();

            // The pressed target keeps its drags wherever the pointer goes, until the release.
            if (MouseHitInfo.Compare(pressed, mouseDownHits[channel]))
            {
                Send(pressed, kMouseDrag);
            }
            else
            {
                Send(mouseDownHits[channel], kMouseUp);
                Send(pressed, kMouseDown);
                Send(pressed, kMouseDrag);
            }
            mouseDownHits[channel] = pressed;

            if (MouseHitInfo.Compare(hit, lastHits[channel]))
            {
                Send(hit, kMouseOver);
            }
            else
            {
                Send(lastHits[channel], kMouseExit);
                Send(hit, kMouseEnter);
                Send(hit, kMouseOver);
            }
            lastHits[channel] = hit;
        }

        // Checked before each message: a receiver may destroy the target.
        static void Send(MouseHitInfo hit, string message)
        {
            if (MouseHitInfo.IsSet(hit))
                hit.SendMessage(message);
        }
    }
}

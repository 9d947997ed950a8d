// What the pointer is over in one mouse-event channel: the game object hit and the camera it was
// hit through. The default value is empty.
namespace OrvikEngine
{
    public struct MouseHitInfo
    {
        public GameObject target;
        public Camera camera;

        public MouseHitInfo(GameObject target, Camera camera)
        {
            this.target = target;
            this.camera = camera;
        }

        // No argument, and no error when nothing on the target receives it.
        public void SendMessage(string name)
        {
            target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
        }

        // Engine-object equality: a destroyed target or camera equals null.
        public static bool Compare(MouseHitInfo lhs, MouseHitInfo rhs)
        {
            return lhs.target == rhs.target && lhs.camera == rhs.camera;
        }

        // False once the target or the camera has been destroyed.
        public static bool IsSet(MouseHitInfo hit)
        {
            return hit.target && hit.camera;
        }
    }
}

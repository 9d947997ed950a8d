// A javelin camera path as the scene may drive it: its node shape stored and restored, its
// rotation reset, and its start moved alone or with the whole shape.
using OrvikEngine;

namespace JavelinEvent
{
    public interface IJavelinPath
    {
        void RestoreShape();
        void ResetRotation();
        void StoreShape();
        void SetStartNode(Vector3 point);
        void MoveStartTo(Vector3 point);
    }
}

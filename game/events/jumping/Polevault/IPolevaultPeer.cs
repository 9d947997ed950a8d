// What the pole vault sends to the other device in two-device play. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultPeer
    {
        // The bar's height changed on the acting device.
        void SendBarHeight(float height);
        // The bar moved on the acting device.
        void SendBarPose(Vector3 position, Quaternion rotation);
    }
}

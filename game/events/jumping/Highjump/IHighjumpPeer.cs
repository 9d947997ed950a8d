// What the high jump controller sends to the other device in two-device play. Main thread only.
using OrvikEngine;

namespace HighjumpEvent
{
    public interface IHighjumpPeer
    {
        // Every frame of the acting device: unreliable.
        void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b);
        void SendPlayerState(PlayerStateEnum state, Vector3 position, Vector3 takeoffPoint, float jumpHeight);
        void SendBarState(Vector3 position, Quaternion rotation);
        // An attempt of the acting device, recorded by its flow.
        void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player);
        // The bar's height changed on the acting device.
        void SendBarHeight(float height);
    }
}

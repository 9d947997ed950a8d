// What the pole vault sends to the other device in two-device play. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultPeer
    {
        // Every frame of the acting device: unreliable.
        void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b);
        void SendPlayerState(PlayerStateEnum state, Vector3 position, float takeOffValue);
        // An attempt of the acting device, recorded by its flow.
        void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player);
        // The bar's height changed on the acting device.
        void SendBarHeight(float height);
        // The bar moved on the acting device.
        void SendBarPose(Vector3 position, Quaternion rotation);
    }
}

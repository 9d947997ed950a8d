// What the long jump's controller and flow send to the other device in two-device play.
// Main thread only.
namespace LongjumpEvent
{
    public interface ILongjumpPeer
    {
        // The take-off; sent only on this device's turn.
        void SendSignal(float degrees, float speed);
        // Every frame of the acting device: unreliable.
        void SendAthleteState(PlayerStateEnum state, float progress, float speed, float a, float b);
        void SendPlayerState(PlayerStateEnum state);
        // An attempt of the acting device, recorded by its flow.
        void SendPlayerMessage(int attempt, bool success, float value, CurrentPlayerEnum player);
    }
}

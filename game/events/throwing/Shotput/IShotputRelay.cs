// What the shot put controller sends to the peer in two-device play.
namespace ShotputEvent
{
    public interface IShotputRelay
    {
        void SendSignal(bool dropped, float angle, float power);
        void SendAthleteState(int state, float progress, float a, float b);
        void SendPlayerState(PlayerStateEnum state);
    }
}

// The shot put's sounds as the controller drives them, once a frame.
namespace ShotputEvent
{
    public interface IShotputAudio
    {
        void UpdateSounds(float progress, PlayerStateEnum state);
    }
}

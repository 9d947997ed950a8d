// The discus's sounds as the controller drives them, once a frame.
namespace DiscusEvent
{
    public interface IDiscusAudio
    {
        void UpdateSounds(float progress, PlayerStateEnum state);
    }
}

// The pole vault's sounds as the controller and the bar trigger them. Main thread only.
namespace PolevaultEvent
{
    public interface IPolevaultAudio
    {
        // Every frame of an attempt: the steps and the voices by progress.
        void UpdateSounds(float progress, PlayerStateEnum state);
        // The athlete hit the bar.
        void PlayBarHit();
    }
}

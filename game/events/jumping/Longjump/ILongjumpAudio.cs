// The long jump's sounds as the controller drives them. Main thread only.
namespace LongjumpEvent
{
    public interface ILongjumpAudio
    {
        // Every frame of an attempt: the steps and state sounds by progress.
        void UpdateSounds(float progress, PlayerStateEnum state);
    }
}

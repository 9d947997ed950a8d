// The high jump's sounds as the controller and the crossbar trigger them. Main thread only.
namespace HighjumpEvent
{
    public interface IHighjumpAudio
    {
        // Every frame of an attempt: the steps, take-off and landing by progress.
        void OnAthleteProgress(float progress, PlayerStateEnum state);
        // The athlete touched the crossbar.
        void PlayBarHit();
    }
}

// The spawned athlete's animation as the controller poses it. Main thread only.
namespace HighjumpEvent
{
    public interface IHighjumpAthleteView
    {
        // The state's clip at the progress (normalised time).
        void ShowPhase(PlayerStateEnum state, float progress);
        void PlayIdle();
        // Stops following the controller's states before the athlete is destroyed.
        void Detach();
    }
}

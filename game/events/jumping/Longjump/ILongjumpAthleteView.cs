// The spawned athlete's animation as the controller poses it. Main thread only.
namespace LongjumpEvent
{
    public interface ILongjumpAthleteView
    {
        // The clip of SetOff, RunUp or Flight at the phase (normalised time, modulo 1).
        void ShowPhase(PlayerStateEnum state, float phase);
        void PlayIdle();
        // Stops following the controller and the flow before the athlete is destroyed.
        void Detach();
    }
}

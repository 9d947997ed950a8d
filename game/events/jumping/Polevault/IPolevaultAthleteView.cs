// What the controller asks of an animated figure (the athlete or the carried pole). Main thread
// only.
namespace PolevaultEvent
{
    public interface IPolevaultAthleteView
    {
        // The clip of the athlete state at the phase, modulo 1.
        void Show(PlayerStateEnum state, float phase);
        void ResetPose();
    }
}

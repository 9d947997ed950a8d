// The javelin's sounds as the controller drives them, once a frame.
namespace JavelinEvent
{
    public interface IJavelinAudio
    {
        void OnAthleteState(float progress, PlayerStateEnum state);
    }
}

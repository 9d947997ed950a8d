// The shot put's sounds as the controller drives them, once a frame.
namespace ShotputEvent
{
    public interface IShotputAudio : ISpinThrowAudio<PlayerStateEnum>
    {
    }
}

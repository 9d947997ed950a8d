// The discus's sounds as the controller drives them, once a frame.
namespace DiscusEvent
{
    public interface IDiscusAudio : ISpinThrowAudio<PlayerStateEnum>
    {
    }
}

// What the shot put controller sends to the peer in two-device play.
namespace ShotputEvent
{
    public interface IShotputRelay : ISpinThrowRelay<PlayerStateEnum>
    {
    }
}

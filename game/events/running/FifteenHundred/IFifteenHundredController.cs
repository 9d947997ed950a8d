// The 1500 m athlete's controller as the other components of the scene see it.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredController
    {
        PlayerStateEnum GetPlayerState();
    }
}

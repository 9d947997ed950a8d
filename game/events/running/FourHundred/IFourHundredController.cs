// The 400 m athlete's controller as the other components of the scene see it.
namespace FourHundredEvent
{
    public interface IFourHundredController
    {
        PlayerStateEnum GetPlayerState();
    }
}

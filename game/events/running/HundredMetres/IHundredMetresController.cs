// The 100 m athlete's controller as the other components of the scene see it.
namespace HundredMetresEvent
{
    public interface IHundredMetresController
    {
        PlayerStateEnum GetPlayerState();
    }
}

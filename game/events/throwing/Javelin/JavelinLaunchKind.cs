// How the javelin left the hand; travels by name on the peer link.
namespace JavelinEvent
{
    public enum JavelinLaunchKind
    {
        Thrown = 0,
        Tossed = 1,
        Dropped = 2,
    }
}

// The javelin's touch input as a scene role; the other components only look it up.
namespace JavelinEvent
{
    public interface IJavelinInput
    {
    }
}

// The spin input as the shot put's components reach it.
namespace ShotputEvent
{
    public interface IShotputInput : ISpinInput
    {
    }
}

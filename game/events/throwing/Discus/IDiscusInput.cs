// The spin input as the discus's components reach it.
namespace DiscusEvent
{
    public interface IDiscusInput : ISpinInput
    {
    }
}

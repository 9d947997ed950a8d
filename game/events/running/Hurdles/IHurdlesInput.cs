// The discipline's touch input. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesInput
    {
    }
}

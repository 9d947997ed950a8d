// The hurdler's stride: between the hurdles or over one. Sent to the peer as the member name.
namespace HurdlesEvent
{
    public enum StrideEnum
    {
        Running = 0,
        Hurdle = 1,
    }
}

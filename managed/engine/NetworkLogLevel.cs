// How much the network layer logs: errors only, also informational lines, or everything.
namespace OrvikEngine
{
    public enum NetworkLogLevel
    {
        Off = 0,
        Informational = 1,
        Full = 2,
    }
}

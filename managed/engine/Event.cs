// A GUI event.

namespace OrvikEngine
{
    public sealed class Event
    {
    }
}

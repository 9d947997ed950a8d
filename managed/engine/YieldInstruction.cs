// The base class of what coroutines yield to wait.

namespace OrvikEngine
{
    public class YieldInstruction
    {
    }
}

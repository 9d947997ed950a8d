// A running coroutine, which another coroutine may wait for.

namespace OrvikEngine
{
    public sealed class Coroutine : YieldInstruction
    {
    }
}

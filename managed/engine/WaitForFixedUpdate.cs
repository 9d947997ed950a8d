// A coroutine wait until the next fixed step.

namespace OrvikEngine
{
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }
}

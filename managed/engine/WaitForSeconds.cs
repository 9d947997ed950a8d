// A coroutine wait of a number of seconds.

namespace OrvikEngine
{
    public sealed class WaitForSeconds : YieldInstruction
    {
    }
}

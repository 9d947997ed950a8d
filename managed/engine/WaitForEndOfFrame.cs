// A coroutine wait until the frame has been rendered.

namespace OrvikEngine
{
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}

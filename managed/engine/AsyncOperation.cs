// An asynchronous engine operation coroutines may wait for.

namespace OrvikEngine
{
    public class AsyncOperation : YieldInstruction
    {
    }
}

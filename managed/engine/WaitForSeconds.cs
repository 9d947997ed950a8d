// A coroutine wait of a number of seconds (0: the next frame).

namespace OrvikEngine
{
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }
}

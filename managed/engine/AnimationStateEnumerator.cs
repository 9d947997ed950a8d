// Walks an Animation's states in list order, asking for the count on every step.
using System.Collections;

namespace OrvikEngine
{
    internal sealed class AnimationStateEnumerator : IEnumerator
    {
        Animation m_Outer;
        int m_CurrentIndex = -1;

        internal AnimationStateEnumerator(Animation outer)
        {
            m_Outer = outer;
        }

        public object Current
        {
            get { return m_Outer.GetStateAtIndex(m_CurrentIndex); }
        }

        public bool MoveNext()
        {
            int count = m_Outer.GetStateCount();
            m_CurrentIndex++;
            return m_CurrentIndex < count;
        }

        public void Reset()
        {
            m_CurrentIndex = -1;
        }
    }
}

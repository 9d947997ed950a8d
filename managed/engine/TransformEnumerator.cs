// Walks a transform's children by index. The child count is read again at every step, so children
// added during the walk are visited.
using System.Collections;

namespace OrvikEngine
{
    public sealed class TransformEnumerator : IEnumerator
    {
        Transform outer;
        int currentIndex = -1;

        internal TransformEnumerator(Transform outer)
        {
            this.outer = outer;
        }

        // Throws "Transform child out of bounds" before the first step and after the last.
        public object Current
        {
            get { return outer.GetChild(currentIndex); }
        }

        public bool MoveNext()
        {
            int childCount = outer.childCount;
            return ++currentIndex < childCount;
        }

        public void Reset()
        {
            currentIndex = -1;
        }
    }
}

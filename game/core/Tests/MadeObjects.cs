// The engine objects a test made, destroyed by its tear-down in the order they were made; those
// already gone are skipped.
using System.Collections.Generic;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreTests
{
    public class MadeObjects
    {
        readonly List<Object> m_Made = new List<Object>();

        public T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        public GameObject Make(string name)
        {
            return Keep(new GameObject(name));
        }

        public void DestroyAll()
        {
            foreach (Object made in m_Made)
            {
                if (made)
                    Object.DestroyImmediate(made);
            }
            m_Made.Clear();
        }
    }
}

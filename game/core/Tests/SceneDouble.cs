// A scene for the locator: objects by tag and a list of all loaded objects.
using System;
using System.Collections.Generic;

namespace GameCoreTests
{
    public class SceneDouble : ISceneQuery
    {
        public readonly Dictionary<string, List<object>> Tagged = new Dictionary<string, List<object>>();
        public readonly List<object> Objects = new List<object>();

        public void Add(object component, string tag = null)
        {
            Objects.Add(component);
            if (tag == null)
                return;
            if (!Tagged.ContainsKey(tag))
                Tagged[tag] = new List<object>();
            Tagged[tag].Add(component);
        }

        public object FindComponentWithTag(string tag, Type type)
        {
            List<object> components;
            if (!Tagged.TryGetValue(tag, out components))
                return null;
            return components.Find(type.IsInstanceOfType);
        }

        public object[] FindObjectsOfType(Type type)
        {
            return Objects.FindAll(type.IsInstanceOfType).ToArray();
        }
    }
}

// A scene for the locators: components under tags, replaceable between look-ups, with a count
// of the look-ups made.
using System;
using System.Collections.Generic;

namespace RunningEventTests
{
    public class TaggedScene : ISceneQuery
    {
        readonly Dictionary<string, object[]> tagged = new Dictionary<string, object[]>();
        public readonly List<object> Objects = new List<object>();
        public int Lookups;

        // The components of the one object with the tag, as the scenes are laid out; replaces
        // what the tag carried.
        public void Tag(string tag, params object[] components)
        {
            tagged[tag] = components;
        }

        public object FindComponentWithTag(string tag, Type type)
        {
            ++Lookups;
            object[] components;
            if (!tagged.TryGetValue(tag, out components))
                return null;
            return Array.Find(components, type.IsInstanceOfType);
        }

        public object[] FindObjectsOfType(Type type)
        {
            return Objects.FindAll(type.IsInstanceOfType).ToArray();
        }
    }
}

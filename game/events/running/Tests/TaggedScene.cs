// A scene for the locators: components under tags, replaceable between look-ups, with a count
// of the look-ups made.
using System;
using System.Collections.Generic;

namespace RunningEventTests
{
    public class TaggedScene : ISceneQuery
    {
        readonly Dictionary<string, object> tagged = new Dictionary<string, object>();
        public readonly List<object> Objects = new List<object>();
        public int Lookups;

        // One object per tag, carrying one component, as the scenes are laid out.
        public void Tag(string tag, object component)
        {
            tagged[tag] = component;
        }

        public object FindComponentWithTag(string tag, Type type)
        {
            ++Lookups;
            object component;
            if (!tagged.TryGetValue(tag, out component))
                return null;
            return type.IsInstanceOfType(component) ? component : null;
        }

        public object[] FindObjectsOfType(Type type)
        {
            return Objects.FindAll(type.IsInstanceOfType).ToArray();
        }
    }
}

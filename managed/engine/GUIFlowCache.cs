// The recorded layout of one behaviour or one in-game window: its root group, the groups open
// while recording or replaying (innermost on top, the root at the bottom) and the list of groups
// laid out by themselves (screen areas).
using System.Collections.Generic;

namespace OrvikEngine
{
    public sealed class GUIFlowCache
    {
        // In the utility's current cache this is the innermost open group.
        public GUIFlowGroup root = new GUIFlowGroup();
        public Stack<GUIFlowGroup> groupStack = new Stack<GUIFlowGroup>();
        // Used only as a list of detached groups.
        public GUIFlowGroup detachedGroups = new GUIFlowGroup();

        public GUIFlowCache()
        {
            groupStack.Push(root);
        }

        internal void CopyFrom(GUIFlowCache other)
        {
            root = other.root;
            groupStack = other.groupStack;
            detachedGroups = other.detachedGroups;
        }
    }
}

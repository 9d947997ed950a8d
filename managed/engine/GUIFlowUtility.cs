// The automatic layout's per-behaviour and per-window caches. Until automatic layout lands, the
// pass hooks below keep their call sites in place and do nothing.

namespace OrvikEngine
{
    public class GUIFlowUtility
    {
        internal static void SelectCache(int id, bool isWindow)
        {
        }

        internal static void BeginBehaviourLayout(int instanceId)
        {
        }

        internal static void RunLayout()
        {
        }
    }
}

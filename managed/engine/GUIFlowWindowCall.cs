// Runs the function of an in-game window whose contents use automatic layout: in the layout
// event it prepares the window's root group (its rect, options and window), in the others it
// rewinds the root before the function replays its requests.

namespace OrvikEngine
{
    public sealed class GUIFlowWindowCall
    {
        public GUIWindowFunction windowFunction;
        public GUIFlowOption[] options;
        public Rect screenRect;

        // The content is the window's title, drawn by the window itself.
        public GUIFlowWindowCall(GUIWindowFunction windowFunction, Rect screenRect, GUIControlContent content,
                                 GUIFlowOption[] options)
        {
            this.windowFunction = windowFunction;
            this.screenRect = screenRect;
            this.options = options;
        }

        // The window code has selected the window's own layout cache before this runs.
        public void Invoke(int windowId)
        {
            GUIFlowGroup root = GUIFlowUtility.current.root;
            if (GUIFlowUtility.CurrentKind() == EventType.Measure)
            {
                root.resetOrigin = true;
                root.rect = screenRect;
                if (options != null)
                    root.ApplyOptions(options);
                root.isWindowRoot = true;
                root.windowId = windowId;
                GUIWindowRecord window = GUIWindowTable.current.windows[windowId] as GUIWindowRecord;
                if (window != null)
                    root.style = window.style;
            }
            else
            {
                root.cursor = 0;
            }
            windowFunction(windowId);
        }
    }
}

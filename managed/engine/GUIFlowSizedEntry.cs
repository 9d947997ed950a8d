// A layout entry measured from its content, whose height may depend on its width (word-wrapped
// text): the width range comes from the style unless options gave both ends, and the height is
// measured at the width placed unless options fixed both ends.

namespace OrvikEngine
{
    public class GUIFlowSizedEntry : GUIFlowEntry
    {
        // A private copy: later changes to the caller's content do not reach the entry.
        public GUIControlContent content;
        // The heights the options left; 0 = measure.
        public float fixedMinHeight;
        public float fixedMaxHeight;

        public GUIFlowSizedEntry(GUIStyle style, GUIControlContent content, GUIFlowOption[] options)
            : base(0f, 0f, 0f, 0f, style)
        {
            this.content = new GUIControlContent(content);
            ApplyOptions(options);
            fixedMinHeight = minHeight;
            fixedMaxHeight = maxHeight;
        }

        public override void MeasureWidth()
        {
            if (minWidth != 0f && maxWidth != 0f)
                return;
            float measuredMin, measuredMax;
            GUIFlowStyle.ContentWidthRange(style, content, out measuredMin, out measuredMax);
            if (minWidth == 0f)
                minWidth = measuredMin;
            if (maxWidth == 0f)
                maxWidth = measuredMax;
        }

        public override void MeasureHeight()
        {
            if (fixedMinHeight != 0f && fixedMaxHeight != 0f)
                return;
            float height = GUIFlowStyle.ContentHeight(style, content, rect.Width);
            minHeight = fixedMinHeight != 0f ? fixedMinHeight : height;
            maxHeight = fixedMaxHeight != 0f ? fixedMaxHeight : height;
        }
    }
}

// A layout entry of fixed aspect ratio: its height follows the width it was placed at.

namespace OrvikEngine
{
    public class GUIFlowAspectEntry : GUIFlowEntry
    {
        // Width over height.
        public float aspect;

        public GUIFlowAspectEntry(float aspect, GUIFlowOption[] options)
            : base(0f, 0f, 0f, 0f, GUIFlowStyle.Empty)
        {
            this.aspect = aspect;
            ApplyOptions(options);
        }

        public override void MeasureHeight()
        {
            minHeight = maxHeight = rect.Width / aspect;
        }
    }
}

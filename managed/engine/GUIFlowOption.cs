// One layout option: a kind and its boxed value, a float for the sizes (kinds 0-5) and an int for
// the stretch weights and the group spacing. GUIFlow's option makers build them; a value boxed as
// the wrong type raises the invalid-cast exception when the option is applied.

namespace OrvikEngine
{
    public sealed class GUIFlowOption
    {
        internal object value;
        internal GUIFlowOptionKind kind;

        public GUIFlowOption(GUIFlowOptionKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}

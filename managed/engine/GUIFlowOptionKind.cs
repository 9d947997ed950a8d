// What a layout option sets. Kinds 8 to 12 are unused and every layout class skips them.

namespace OrvikEngine
{
    public enum GUIFlowOptionKind
    {
        WidthFixed = 0,
        HeightFixed = 1,
        WidthMin = 2,
        WidthMax = 3,
        HeightMin = 4,
        HeightMax = 5,
        WidthStretch = 6,
        HeightStretch = 7,
        GroupSpacing = 13,
    }
}

// Bone influences per vertex when skinning; Auto follows the current quality level.

namespace OrvikEngine
{
    public enum SkinQuality
    {
        Auto = 0,
        Bone1 = 1,
        Bones2 = 2,
        Bones4 = 4,
    }
}

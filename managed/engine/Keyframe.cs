// One key of an animation curve.

namespace OrvikEngine
{
    public struct Keyframe
    {
    }
}

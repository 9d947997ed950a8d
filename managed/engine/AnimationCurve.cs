// A curve of keyframes.

namespace OrvikEngine
{
    public sealed class AnimationCurve
    {
    }
}

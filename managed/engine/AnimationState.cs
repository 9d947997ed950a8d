// The playback state of one clip of an animation.

namespace OrvikEngine
{
    public sealed class AnimationState : TrackedReference
    {
    }
}

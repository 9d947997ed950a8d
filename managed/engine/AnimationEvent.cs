// A function call placed on an animation clip's timeline.

namespace OrvikEngine
{
    public sealed class AnimationEvent
    {
    }
}

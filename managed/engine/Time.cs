// The engine's frame clock as scripts read it.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Time
    {
        // Seconds the last frame took, as the time manager scaled it.
        public static extern float deltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Frames begun since the player started.
        public static extern int frameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}

// Distorts the sound of the source or listener on its game object.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class AudioDistortionFilter : Behaviour
    {
        public extern float distortionLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

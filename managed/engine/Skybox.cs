// A camera's own skybox material.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Skybox : Behaviour
    {
        public Skybox()
        {
        }

        // Null leaves the scene's skybox.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

// The component that names the mesh a game object shows. mesh is the filter's own copy, made on
// the first read; sharedMesh is the mesh as stored.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class MeshFilter : Component
    {
        public MeshFilter()
        {
        }

        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

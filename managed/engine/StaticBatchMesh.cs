// One object of a static batch: its mesh, renderer, object-to-root matrix and lightmap tiling.

namespace OrvikEngine
{
    internal struct StaticBatchMesh
    {
        public Mesh mesh;
        public Renderer renderer;
        public Matrix4x4 transform;
        public Vector4 lightmapTilingOffset;
    }
}

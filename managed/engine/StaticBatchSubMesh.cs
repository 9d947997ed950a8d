// One used material slot of a static batch: where its mesh's vertices start in the combined mesh.

namespace OrvikEngine
{
    internal struct StaticBatchSubMesh
    {
        public Mesh mesh;
        public int vertexOffset;
        public GameObject gameObject;
        public int subMeshIndex;
        public bool mirrored;
    }
}

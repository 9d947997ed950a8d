// Orders game objects for static batching: by material, then by lightmap, so that objects that
// can share draws end up next to each other.
using System.Collections;

namespace OrvikEngine
{
    public class StaticBatchOrder : IComparer
    {
        public StaticBatchOrder()
        {
        }

        public int Compare(object a, object b)
        {
            if (ReferenceEquals(a, b))
                return 0;
            Renderer ra = GetRenderer(a as GameObject);
            Renderer rb = GetRenderer(b as GameObject);
            int c = MaterialKey(ra).CompareTo(MaterialKey(rb));
            if (c == 0)
                c = LightmapKey(ra).CompareTo(LightmapKey(rb));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }

        // The renderer beside the object's mesh filter; null without either.
        public static Renderer GetRenderer(GameObject gameObject)
        {
            if (gameObject == null)
                return null;
            MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
            return filter == null ? null : filter.renderer;
        }

        // A renderer without a material sorts with the key 0.
        public static int MaterialKey(Renderer renderer)
        {
            if (renderer == null)
                return 0;
            Material material = renderer.sharedMaterial;
            return material == null ? 0 : material.GetInstanceID();
        }

        public static int LightmapKey(Renderer renderer)
        {
            return renderer == null ? -1 : renderer.lightmapIndex;
        }
    }
}

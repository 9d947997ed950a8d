// Static batching of a scene: gathers the game objects under a root (the whole scene without one)
// and combines their meshes; see StaticBatcherCore.

namespace OrvikEngine
{
    public class StaticBatchCombiner
    {
        public StaticBatchCombiner()
        {
        }

        // Static objects and others alike.
        public static void CombineSceneObjects(GameObject root, bool useStrips)
        {
            CombineSceneObjects(root, false, useStrips);
        }

        public static void CombineSceneObjects(GameObject root, bool onlyStatic, bool useStrips)
        {
            StaticBatcherCore.CollectAndCombine(root, onlyStatic, useStrips);
        }
    }
}

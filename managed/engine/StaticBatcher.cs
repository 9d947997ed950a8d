// Static batching for scripts: merges the meshes of unmoving objects so that objects sharing a
// material draw from one mesh. Triangle strips are used where every part of a batch has them.

namespace OrvikEngine
{
    public class StaticBatcher
    {
        public StaticBatcher()
        {
        }

        // Every game object under root, static or not.
        public static void Combine(GameObject root)
        {
            StaticBatcherCore.Combine(root, true);
        }

        // The given objects, placed in root's space (world space without one).
        public static void Combine(GameObject[] gameObjects, GameObject root)
        {
            StaticBatcherCore.CombineGameObjects(gameObjects, root, true);
        }

        public static void BatchHierarchy(GameObject root)
        {
            StaticBatcherCore.Combine(root, true);
        }

        public static void BatchObjects(GameObject[] gameObjects, GameObject root)
        {
            StaticBatcherCore.CombineGameObjects(gameObjects, root, true);
        }
    }
}

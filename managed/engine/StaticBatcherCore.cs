// Static batching: merges the meshes of unmoving objects into combined meshes of at most 64000
// vertices in the root's space, sorted so that objects sharing a material draw from one mesh, then
// points each object's filter and renderer at its batch. Objects already batched are skipped, so a
// second run changes nothing.
using System;
using System.Collections;

namespace OrvikEngine
{
    public class StaticBatcherCore
    {
        const int kMaxBatchVertices = 64000;

        public StaticBatcherCore()
        {
        }

        public static void Combine(GameObject root, bool useStrips)
        {
            CollectAndCombine(root, false, useStrips);
        }

        // Every game object under root (the whole scene without one), only static ones when asked.
        public static void CollectAndCombine(GameObject root, bool onlyStatic, bool useStrips)
        {
            Object[] all = Object.FindObjectsOfType(typeof(GameObject));
            ArrayList selected = new ArrayList();
            foreach (Object found in all)
            {
                GameObject gameObject = found as GameObject;
                if (gameObject == null)
                    continue;
                if (root != null && !gameObject.transform.IsChildOf(root.transform))
                    continue;
                if (onlyStatic && !gameObject.isStatic)
                    continue;
                selected.Add(gameObject);
            }
            CombineGameObjects((GameObject[])selected.ToArray(typeof(GameObject)), root, useStrips);
        }

        // Sorts gameObjects in place; a null array raises ArgumentNullException.
        public static void CombineGameObjects(GameObject[] gameObjects, GameObject root, bool useStrips)
        {
            Matrix4x4 rootMatrix = Matrix4x4.Identity;
            Transform rootTransform = null;
            if (root != null)
            {
                rootTransform = root.transform;
                rootMatrix = rootTransform.worldToLocalMatrix;
            }
            Array.Sort(gameObjects, new StaticBatchOrder());

            int batchIndex = 0;
            int vertexCount = 0;
            ArrayList meshes = new ArrayList();
            ArrayList subMeshes = new ArrayList();
            foreach (GameObject gameObject in gameObjects)
            {
                MeshFilter filter = gameObject == null ? null : gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                Renderer renderer = filter.renderer;
                if (mesh == null || renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;
                int meshVertices = mesh.vertexCount;
                if (vertexCount + meshVertices > kMaxBatchVertices)
                {
                    MakeBatch(meshes, subMeshes, rootTransform, batchIndex, useStrips);
                    ++batchIndex;
                    meshes.Clear();
                    subMeshes.Clear();
                    vertexCount = 0;
                }
                StaticBatchMesh entry = new StaticBatchMesh();
                entry.mesh = mesh;
                entry.renderer = renderer;
                entry.transform = rootMatrix * filter.transform.localToWorldMatrix;
                entry.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(entry);

                bool mirrored = IsMirrored(filter.transform);
                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                    Debug.ReportWarning("Static batching: the renderer has " + materials.Length +
                                        " materials but its mesh only " + subMeshCount +
                                        " sub-meshes; the extra materials are not drawn");
                int used = Math.Min(materials.Length, subMeshCount);
                for (int j = 0; j < used; ++j)
                {
                    StaticBatchSubMesh subMesh = new StaticBatchSubMesh();
                    subMesh.mesh = mesh;
                    subMesh.vertexOffset = vertexCount;
                    subMesh.gameObject = gameObject;
                    subMesh.subMeshIndex = j;
                    subMesh.mirrored = mirrored;
                    subMeshes.Add(subMesh);
                }
                vertexCount += meshVertices;
            }
            MakeBatch(meshes, subMeshes, rootTransform, batchIndex, useStrips);
        }

        // A lone object keeps its own mesh.
        public static void MakeBatch(IList meshes, IList subMeshes, Transform rootTransform, int batchIndex,
                                     bool useStrips)
        {
            if (meshes.Count < 2)
                return;
            string name = "Combined Mesh (root: " + (rootTransform != null ? rootTransform.name : "scene") + ")";
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);
            StaticBatchMesh[] meshArray = new StaticBatchMesh[meshes.Count];
            meshes.CopyTo(meshArray, 0);
            StaticBatchSubMesh[] subMeshArray = new StaticBatchSubMesh[subMeshes.Count];
            subMeshes.CopyTo(subMeshArray, 0);

            Mesh mesh = StaticBatchMeshBuilder.BuildMesh(meshArray, name);
            StaticBatchMeshBuilder.BuildSubMeshes(subMeshArray, useStrips, ref mesh);
            for (int k = 0; k < subMeshArray.Length; ++k)
            {
                GameObject gameObject = subMeshArray[k].gameObject;
                Renderer renderer = gameObject.renderer;
                renderer.SetSubsetIndex(subMeshArray[k].subMeshIndex, k);
                renderer.staticBatchRootTransform = rootTransform;
                MeshFilter filter = gameObject.GetComponent(typeof(MeshFilter)) as MeshFilter;
                filter.sharedMesh = mesh;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        // An odd number of negative scale components; compared as doubles, so -0 is not negative.
        public static bool IsMirrored(Transform transform)
        {
            Vector3 scale = transform.lossyScale;
            int negative = 0;
            if ((double)scale.x < 0.0)
                ++negative;
            if ((double)scale.y < 0.0)
                ++negative;
            if ((double)scale.z < 0.0)
                ++negative;
            return (negative & 1) == 1;
        }
    }
}

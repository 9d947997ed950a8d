// Builds a static batch's combined mesh: every vertex channel moved into the root's space, and one
// sub-mesh per used material slot with its indices offset (reversed for mirrored objects).
using System;

namespace OrvikEngine
{
    internal static class StaticBatchMeshBuilder
    {
        static readonly Vector4 kNoTiling = new Vector4(1f, 1f, 0f, 0f);

        static bool Has<T>(T[] array)
        {
            return array != null && array.Length > 0;
        }

        static bool IsTiled(Vector4 t)
        {
            return !(t.x.Equals(kNoTiling.x) && t.y.Equals(kNoTiling.y) && t.z.Equals(kNoTiling.z) &&
                     t.w.Equals(kNoTiling.w));
        }

        public static Mesh BuildMesh(StaticBatchMesh[] entries, string name)
        {
            int total = 0;
            bool normals = false, tangents = false, uv = false, uv2 = false, colors = false;
            foreach (StaticBatchMesh entry in entries)
            {
                total += entry.mesh.vertexCount;
                normals |= Has(entry.mesh.normals);
                tangents |= Has(entry.mesh.tangents);
                uv |= Has(entry.mesh.uv);
                colors |= Has(entry.mesh.colors);
                uv2 |= Has(entry.mesh.uv2) || IsTiled(entry.lightmapTilingOffset);
            }
            Vector3[] outVertices = new Vector3[total];
            Vector3[] outNormals = new Vector3[normals ? total : 0];
            Vector4[] outTangents = new Vector4[tangents ? total : 0];
            Vector2[] outUV = new Vector2[uv ? total : 0];
            Vector2[] outUV2 = new Vector2[uv2 ? total : 0];
            Color[] outColors = new Color[colors ? total : 0];

            int offset = 0;
            foreach (StaticBatchMesh entry in entries)
                CopyPositions(entry.mesh.vertexCount, entry.mesh.vertices, outVertices, ref offset, entry.transform);
            if (normals)
            {
                offset = 0;
                foreach (StaticBatchMesh entry in entries)
                    CopyNormals(entry.mesh.vertexCount, entry.mesh.normals, outNormals, ref offset,
                                Matrix4x4.Transpose(Matrix4x4.Inverse(entry.transform)));
            }
            if (tangents)
            {
                offset = 0;
                foreach (StaticBatchMesh entry in entries)
                    CopyTangents(entry.mesh.vertexCount, entry.mesh.tangents, outTangents, ref offset,
                                 Matrix4x4.Transpose(Matrix4x4.Inverse(entry.transform)));
            }
            if (uv)
            {
                offset = 0;
                foreach (StaticBatchMesh entry in entries)
                    CopyUVs(entry.mesh.vertexCount, entry.mesh.uv, outUV, ref offset);
            }
            if (uv2)
            {
                offset = 0;
                foreach (StaticBatchMesh entry in entries)
                {
                    Vector2[] source = entry.mesh.uv2;
                    if (!Has(source))
                        source = entry.mesh.uv;
                    if (!Has(source))
                    {
                        Debug.ReportError("Static batching: a mesh without uv or uv2 cannot be lightmapped; its " +
                                          "lightmap coordinates stay (0, 0)");
                        offset += entry.mesh.vertexCount;
                    }
                    else if (IsTiled(entry.lightmapTilingOffset))
                        CopyLightmapUVs(entry.mesh.vertexCount, source, outUV2, ref offset, entry.lightmapTilingOffset);
                    else
                        CopyUVs(entry.mesh.vertexCount, source, outUV2, ref offset);
                }
            }
            if (colors)
            {
                offset = 0;
                foreach (StaticBatchMesh entry in entries)
                    CopyColors(entry.mesh.vertexCount, entry.mesh.colors, outColors, ref offset);
            }

            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = outVertices;
            mesh.normals = outNormals;
            mesh.colors = outColors;
            mesh.uv = outUV;
            mesh.uv2 = outUV2;
            mesh.tangents = outTangents;
            return mesh;
        }

        public static void BuildSubMeshes(StaticBatchSubMesh[] entries, bool useStrips, ref Mesh mesh)
        {
            if (useStrips)
                foreach (StaticBatchSubMesh entry in entries)
                    if (entry.mesh.GetTriangleStrip(entry.subMeshIndex).Length == 0)
                    {
                        useStrips = false;
                        break;
                    }
            mesh.subMeshCount = entries.Length;
            for (int k = 0; k < entries.Length; ++k)
            {
                StaticBatchSubMesh entry = entries[k];
                int[] source = useStrips ? entry.mesh.GetTriangleStrip(entry.subMeshIndex)
                                         : entry.mesh.GetTriangles(entry.subMeshIndex);
                int n = source.Length;
                int off = entry.vertexOffset;
                int[] destination;
                if (!entry.mirrored)
                {
                    destination = new int[n];
                    for (int i = 0; i < n; ++i)
                        destination[i] = source[i] + off;
                }
                else if (useStrips)
                {
                    // The first index repeated turns every strip triangle around.
                    destination = new int[n + 1];
                    if (n > 0)
                        destination[0] = source[0] + off;
                    for (int i = 0; i < n; ++i)
                        destination[i + 1] = source[i] + off;
                }
                else
                {
                    destination = new int[n];
                    for (int i = 0; i < n; ++i)
                        destination[i] = source[n - 1 - i] + off;
                }
                mesh.SetTrianglesDontRebuildCollisionTriangles(destination, useStrips, k);
            }
        }

        public static void CopyPositions(int vertexCount, Vector3[] source, Vector3[] destination, ref int offset,
                                         Matrix4x4 transform)
        {
            for (int i = 0; i < source.Length && i < vertexCount; ++i)
                destination[offset + i] = transform.MultiplyPoint(source[i]);
            offset += vertexCount;
        }

        static Vector3 NormalizedOrZero(Vector3 v)
        {
            float length = Mathf.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            return length > 1e-5f ? new Vector3(v.x / length, v.y / length, v.z / length) : new Vector3(0f, 0f, 0f);
        }

        public static void CopyNormals(int vertexCount, Vector3[] source, Vector3[] destination, ref int offset,
                                       Matrix4x4 normalMatrix)
        {
            int count = source == null ? 0 : source.Length;
            for (int i = 0; i < vertexCount; ++i)
                destination[offset + i] = i < count ? NormalizedOrZero(normalMatrix.MultiplyVector(source[i]))
                                                    : new Vector3(0f, 1f, 0f);
            offset += vertexCount;
        }

        public static void CopyTangents(int vertexCount, Vector4[] source, Vector4[] destination, ref int offset,
                                        Matrix4x4 normalMatrix)
        {
            int count = source == null ? 0 : source.Length;
            for (int i = 0; i < vertexCount; ++i)
            {
                if (i < count)
                {
                    Vector3 v = NormalizedOrZero(normalMatrix.MultiplyVector(new Vector3(source[i].x, source[i].y,
                                                                                         source[i].z)));
                    destination[offset + i] = new Vector4(v.x, v.y, v.z, source[i].w);
                }
                else
                    destination[offset + i] = new Vector4(0f, 0f, 1f, 0f);
            }
            offset += vertexCount;
        }

        public static void CopyUVs(int vertexCount, Vector2[] source, Vector2[] destination, ref int offset)
        {
            for (int i = 0; source != null && i < source.Length && i < vertexCount; ++i)
                destination[offset + i] = source[i];
            offset += vertexCount;
        }

        public static void CopyLightmapUVs(int vertexCount, Vector2[] source, Vector2[] destination, ref int offset,
                                           Vector4 t)
        {
            for (int i = 0; source != null && i < source.Length && i < vertexCount; ++i)
                destination[offset + i] = new Vector2((float)((double)source[i].x * t.x + t.z),
                                                      (float)((double)source[i].y * t.y + t.w));
            offset += vertexCount;
        }

        public static void CopyColors(int vertexCount, Color[] source, Color[] destination, ref int offset)
        {
            int count = source == null ? 0 : source.Length;
            for (int i = 0; i < vertexCount; ++i)
                destination[offset + i] = i < count ? source[i] : new Color(1f, 1f, 1f, 1f);
            offset += vertexCount;
        }
    }
}

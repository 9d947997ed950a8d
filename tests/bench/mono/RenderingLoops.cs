// Loops for the rendering bindings benchmark: a script that rewrites every vertex of a mesh once
// per iteration, as scripts that edit a mesh every frame do (read once, then move the kept copy
// and assign it back), the same reading the positions anew every time, and one that sets a
// material's colour by name.
using OrvikEngine;

namespace OrvikBench
{
    public static class RenderingLoops
    {
        public static Mesh MakeMesh(int vertexCount)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[vertexCount];
            return mesh;
        }

        public static Material MakeMaterial()
        {
            return new Material("Shader \"Bench\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                                "SubShader { Pass { Color [_Color] } } }");
        }

        static Vector3[] s_Kept;

        public static float RewriteMesh(Mesh mesh, int count)
        {
            if (s_Kept == null)
                s_Kept = mesh.vertices;
            Vector3[] kept = s_Kept;
            for (int i = 0; i < count; i++)
            {
                for (int v = 0; v < kept.Length; v++)
                    kept[v].y += 1f;
                mesh.vertices = kept;
            }
            return mesh.vertexCount;
        }

        public static float ReadAndRewriteMesh(Mesh mesh, int count)
        {
            for (int i = 0; i < count; i++)
            {
                Vector3[] vertices = mesh.vertices;
                for (int v = 0; v < vertices.Length; v++)
                    vertices[v].y += 1f;
                mesh.vertices = vertices;
            }
            return mesh.vertexCount;
        }

        public static float SetColors(Material material, int count)
        {
            Color colour = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < count; i++)
            {
                colour.r = i * 0.001f;
                material.SetColor("_Color", colour);
            }
            return colour.r;
        }
    }
}

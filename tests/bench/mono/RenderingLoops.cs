// Loops for the rendering bindings benchmark: a script that rewrites every vertex of a mesh once
// per iteration (read the positions, move them, assign them back), and one that sets a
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

        public static float RewriteMesh(Mesh mesh, int count)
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

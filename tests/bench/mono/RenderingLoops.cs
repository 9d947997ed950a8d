// Loops for the rendering bindings benchmark: a script that rewrites every vertex of a mesh once
// per iteration, as scripts that edit a mesh every frame do (read once, then move the kept copy
// and assign it back), the same reading the positions anew every time, their floors without the
// mesh calls, and one that sets a material's colour by name.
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

        // The floors of the two rewrites: the same work on the script's side with no mesh call, the
        // vertex loop over a kept array and over a fresh array of the mesh's size.
        static Vector3[] s_Floor;
        static Vector3[] s_Sink;

        public static float MoveKeptVertices(Mesh mesh, int count)
        {
            if (s_Floor == null)
                s_Floor = new Vector3[mesh.vertexCount];
            Vector3[] kept = s_Floor;
            for (int i = 0; i < count; i++)
            {
                for (int v = 0; v < kept.Length; v++)
                    kept[v].y += 1f;
            }
            return kept[0].y;
        }

        public static float MoveNewVertices(Mesh mesh, int count)
        {
            int vertexCount = mesh.vertexCount;
            for (int i = 0; i < count; i++)
            {
                Vector3[] vertices = new Vector3[vertexCount];
                for (int v = 0; v < vertices.Length; v++)
                    vertices[v].y += 1f;
                s_Sink = vertices;
            }
            return s_Sink[0].y;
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

        // 1,000 quads of immediate drawing with the material's pass, as an OnRenderObject that draws
        // by hand does.
        public static float DrawQuads(Material material, int count)
        {
            material.SetPass(0);
            for (int i = 0; i < count; i++)
            {
                GL.Begin(GL.QUADS);
                for (int q = 0; q < 1000; q++)
                {
                    float x = q % 40;
                    float y = q / 40;
                    GL.Vertex3(x, y, 0f);
                    GL.Vertex3(x, y + 1f, 0f);
                    GL.Vertex3(x + 1f, y + 1f, 0f);
                    GL.Vertex3(x + 1f, y, 0f);
                }
                GL.End();
            }
            return count;
        }
    }
}

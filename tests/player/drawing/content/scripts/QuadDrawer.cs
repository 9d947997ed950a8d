// Builds a 2 x 2 quad five units in front of its camera and a flat-coloured material from shader
// text, and draws the quad after the camera has rendered, through Material.SetPass and
// Renderer.Render (its renderer is disabled, so nothing else draws it). Prints one line a frame.
using System;
using OrvikEngine;

public class QuadDrawer : MonoBehaviour
{
    const string kFlatShader =
        "Shader \"Flat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
        "SubShader { Pass { Cull Off ZTest Always Color [_Color] } } }";

    Material m_Material;
    Renderer m_Quad;

    void Start()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(1, 1, 0),
                                        new Vector3(-1, 1, 0) };
        mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        mesh.RecalculateBounds();
        GameObject quad = new GameObject("Quad");
        quad.transform.position = new Vector3(0, 0, 5);
        ((MeshFilter)quad.AddComponent("MeshFilter")).sharedMesh = mesh;
        quad.AddComponent("MeshRenderer");
        m_Quad = quad.renderer;
        m_Quad.enabled = false;
        m_Material = new Material(kFlatShader);
        m_Material.color = new Color(1, 0, 0, 1);
    }

    void OnPostRender()
    {
        bool passSet = m_Material.SetPass(0);
        m_Quad.Render(0);
        Console.WriteLine("frame " + Time.frameCount + " pass " + passSet);
    }
}

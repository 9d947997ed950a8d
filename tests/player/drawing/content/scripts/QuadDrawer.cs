// Builds a 2 x 2 quad five units in front of its camera, a 2 x 2 texture of four colours made by
// SetPixels, and a material from shader text that shows the texture unlit, and draws the quad
// after the camera has rendered, through Material.SetPass and Renderer.Render (its renderer is
// disabled, so nothing else draws it). Prints, once, the screen pixel at the middle of each
// texel's quarter of the quad; then, every frame, whether the pass was set and what ReadPixels
// reads back at those pixels and at the bottom-left corner.
using System;
using OrvikEngine;

public class QuadDrawer : MonoBehaviour
{
    const string kTexturedShader =
        "Shader \"Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
        "SubShader { Pass { Cull Off ZTest Always SetTexture [_MainTex] { combine texture } } } }";

    // Bottom row first, as SetPixels takes them; each away from RGB565's rounding midpoints.
    static readonly Color[] kTexels = { new Color(1f, 0.5f, 0.25f, 1f), new Color(0.2f, 0.8f, 0.6f, 1f),
                                        new Color(0f, 0f, 1f, 1f), new Color(0.6f, 0.4f, 0.9f, 1f) };

    Material m_Material;
    Renderer m_Quad;
    Texture2D m_ReadBack;
    int[] m_Pixels = new int[(kTexels.Length + 1) * 2];

    void Start()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, -1, 0), new Vector3(1, 1, 0),
                                        new Vector3(-1, 1, 0) };
        mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
        mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        mesh.RecalculateBounds();
        GameObject quad = new GameObject("Quad");
        quad.transform.position = new Vector3(0, 0, 5);
        ((MeshFilter)quad.AddComponent("MeshFilter")).sharedMesh = mesh;
        quad.AddComponent("MeshRenderer");
        m_Quad = quad.renderer;
        m_Quad.enabled = false;

        Texture2D texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        texture.filterMode = FilterMode.Point;
        texture.wrapMode = TextureWrapMode.Clamp;
        texture.SetPixels(kTexels);
        texture.Apply();
        m_Material = new Material(kTexturedShader);
        m_Material.mainTexture = texture;

        for (int i = 0; i < kTexels.Length; ++i)
        {
            Vector3 middle = quad.transform.position + new Vector3(i % 2 == 0 ? -0.5f : 0.5f, i < 2 ? -0.5f : 0.5f, 0);
            Vector3 screen = camera.WorldToScreenPoint(middle);
            m_Pixels[i * 2] = (int)screen.x;
            m_Pixels[i * 2 + 1] = (int)screen.y;
            Console.WriteLine("texel " + i + " at " + m_Pixels[i * 2] + " " + m_Pixels[i * 2 + 1]);
        }
        // The last probe is the corner (0, 0), which shows the clear colour.
        m_ReadBack = new Texture2D(kTexels.Length + 1, 1, TextureFormat.ARGB32, false);
    }

    void OnPostRender()
    {
        bool passSet = m_Material.SetPass(0);
        m_Quad.Render(0);
        string line = "frame " + Time.frameCount + " pass " + passSet + " reads";
        for (int i = 0; i <= kTexels.Length; ++i)
        {
            m_ReadBack.ReadPixels(new Rect(m_Pixels[i * 2], m_Pixels[i * 2 + 1], 1, 1), i, 0, false);
            Color read = m_ReadBack.GetPixel(i, 0);
            line += " " + Byte(read.r) + " " + Byte(read.g) + " " + Byte(read.b);
        }
        Console.WriteLine(line);
    }

    static int Byte(float channel)
    {
        return (int)(channel * 255f + 0.5f);
    }
}

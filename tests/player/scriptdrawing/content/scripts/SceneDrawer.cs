// Draws through the scripting API of its orthographic camera every frame: a red quad queued with
// Graphics.DrawMesh over the upper-left quarter of the screen, a blue GL quad over the lower-right
// quarter from OnRenderObject, and an image effect that inverts the whole picture with
// Graphics.Blit and a material. Prints each frame's number once the effect ran.
using System;
using OrvikEngine;

public class SceneDrawer : MonoBehaviour
{
    const string kFlat =
        "Shader \"Flat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
        "SubShader { Pass { Cull Off ZTest Always ZWrite Off Color [_Color] } } }";
    const string kInvert =
        "Shader \"Invert\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
        "SubShader { Pass { Cull Off ZTest Always ZWrite Off SetTexture [_MainTex] { combine one - texture } } } }";

    Mesh m_Quad;
    Material m_Red;
    Material m_Blue;
    Material m_Invert;

    void Start()
    {
        Camera view = camera;
        view.orthographic = true;
        view.orthographicSize = 1f;
        float halfWidth = view.aspect;
        m_Quad = new Mesh();
        m_Quad.vertices = new Vector3[] { new Vector3(-halfWidth, 0f, 0f), new Vector3(0f, 0f, 0f),
                                          new Vector3(0f, 1f, 0f), new Vector3(-halfWidth, 1f, 0f) };
        m_Quad.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        m_Quad.RecalculateBounds();
        m_Red = new Material(kFlat);
        m_Red.color = new Color(1f, 0f, 0f, 1f);
        m_Blue = new Material(kFlat);
        m_Blue.color = new Color(0f, 0f, 1f, 1f);
        m_Invert = new Material(kInvert);
    }

    void Update()
    {
        Graphics.DrawMesh(m_Quad, new Vector3(0f, 0f, 5f), Quaternion.Identity, m_Red, 0);
    }

    void OnRenderObject()
    {
        GL.PushMatrix();
        m_Blue.SetPass(0);
        GL.LoadPixelMatrix(0f, 320f, 0f, 480f);
        GL.Begin(GL.QUADS);
        GL.Vertex3(160f, 0f, 0f);
        GL.Vertex3(160f, 240f, 0f);
        GL.Vertex3(320f, 240f, 0f);
        GL.Vertex3(320f, 0f, 0f);
        GL.End();
        GL.PopMatrix();
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, m_Invert);
        Console.WriteLine("frame " + Time.frameCount + " inverted");
    }
}

// Draws through the scripting API of its orthographic camera every frame: a red quad queued with
// Graphics.DrawMesh over the upper-left quarter of the screen, a blue GL quad over the lower-right
// quarter from OnRenderObject, a white quad over the upper-right quarter that a projector reaches
// and darkens to half, and an image effect that inverts the whole picture with Graphics.Blit and a
// material. Prints each frame's number once the effect ran.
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

    // Halves what is there.
    const string kHalve = "Shader \"Halve\" { SubShader { Pass { Cull Off ZWrite Off ZTest LEqual " +
                          "Blend DstColor Zero Color (0.5, 0.5, 0.5, 1) } } }";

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

        // A white quad over the upper-right quarter, drawn as a scene renderer.
        Mesh right = new Mesh();
        right.vertices = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(halfWidth, 0f, 0f),
                                         new Vector3(halfWidth, 1f, 0f), new Vector3(0f, 1f, 0f) };
        right.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        right.RecalculateBounds();
        GameObject panel = new GameObject("Panel");
        panel.transform.position = new Vector3(0f, 0f, 5f);
        ((MeshFilter)panel.AddComponent("MeshFilter")).sharedMesh = right;
        panel.AddComponent("MeshRenderer");
        Material white = new Material(kFlat);
        white.color = new Color(1f, 1f, 1f, 1f);
        panel.renderer.sharedMaterial = white;

        // A small orthographic projector on the middle of that quarter, clear of the other quads.
        GameObject owner = new GameObject("Projector");
        owner.transform.position = new Vector3(halfWidth * 0.5f, 0.5f, 0f);
        Projector projector = (Projector)owner.AddComponent(typeof(Projector));
        projector.orthographic = true;
        projector.orthographicSize = 0.2f;
        projector.aspectRatio = 1f;
        projector.nearClipPlane = 0.1f;
        projector.farClipPlane = 100f;
        projector.material = new Material(kHalve);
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

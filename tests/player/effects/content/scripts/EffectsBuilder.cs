// Sets up one of each effect in front of an orthographic camera (ten units tall, 48 pixels a
// unit on the 320 x 480 surface) over a blue clear colour:
//   a red particle of one unit at (-1.5, 3), drawn by its vertex colour;
//   a green line across the middle, half a unit wide, its colour given with a channel of 1.5;
//   a white text mesh "HH" hanging from (-2, -2);
//   a white GUI text "HH" hanging from the viewport point (0.5, 0.9);
//   a magenta GUI texture of a tenth of the screen each way centred on (0.85, 0.15).
// Prints one line a frame with the particle count.
using System;
using OrvikEngine;

public class EffectsBuilder : MonoBehaviour
{
    const string kVertexColourShader =
        "Shader \"VertexColour\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
        "Cull Off ZWrite Off Lighting Off BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color " +
        "Bind \"TexCoord\", texcoord } SetTexture [_MainTex] { combine primary } } } }";

    ParticleEmitter m_Emitter;

    void Start()
    {
        camera.orthographic = true;
        camera.orthographicSize = 5;
        Material vertexColour = new Material(kVertexColourShader);

        GameObject particles = new GameObject("Particles");
        particles.AddComponent("EllipsoidParticleEmitter");
        // The particle keeps its own colour: the animator's keys would paint it over.
        ((ParticleAnimator)particles.AddComponent("ParticleAnimator")).doesAnimateColor = false;
        particles.AddComponent("ParticleRenderer");
        particles.renderer.material = vertexColour;
        m_Emitter = particles.particleEmitter;
        m_Emitter.emit = false;
        m_Emitter.Emit(new Vector3(-1.5f, 3, 5), Vector3.Zero, 1, 1000, new Color(1, 0, 0, 1));

        GameObject lineObject = new GameObject("Line");
        LineRenderer line = (LineRenderer)lineObject.AddComponent("LineRenderer");
        line.material = vertexColour;
        line.SetVertexCount(2);
        line.SetPosition(0, new Vector3(-3, 0, 5));
        line.SetPosition(1, new Vector3(3, 0, 5));
        line.SetWidth(0.5f, 0.5f);
        line.SetColors(new Color(0, 1.5f, 0, 1), new Color(0, 1.5f, 0, 1));

        GameObject textObject = new GameObject("Text Mesh");
        textObject.transform.position = new Vector3(-2, -2, 5);
        textObject.AddComponent("MeshFilter");
        textObject.AddComponent("MeshRenderer");
        TextMesh text = (TextMesh)textObject.AddComponent("TextMesh");
        text.text = "HH";
        text.anchor = TextAnchor.UpperLeft;
        textObject.renderer.material = text.font.material;

        GameObject guiTextObject = new GameObject("GUI Text");
        guiTextObject.transform.position = new Vector3(0.5f, 0.9f, 0);
        GUIText guiText = (GUIText)guiTextObject.AddComponent("GUIText");
        guiText.text = "HH";
        guiText.anchor = TextAnchor.UpperLeft;

        GameObject guiTextureObject = new GameObject("GUI Texture");
        guiTextureObject.transform.position = new Vector3(0.85f, 0.15f, 0);
        guiTextureObject.transform.localScale = new Vector3(0.1f, 0.1f, 1);
        GUITexture guiTexture = (GUITexture)guiTextureObject.AddComponent("GUITexture");
        Texture2D white = new Texture2D(4, 4);
        Color[] pixels = new Color[16];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = new Color(1, 1, 1, 1);
        white.SetPixels(pixels);
        white.Apply();
        guiTexture.texture = white;
        // Doubled by the GUI texture shader: full magenta, opaque.
        guiTexture.color = new Color(0.5f, 0, 0.5f, 0.5f);
    }

    void Update()
    {
        Console.WriteLine("frame " + Time.frameCount + " particles " + m_Emitter.particleCount);
    }
}

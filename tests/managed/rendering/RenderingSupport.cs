// What the rendering fixtures share: a few materials made from shader text. The fixtures run
// over the level of rendering/content, once per graphics device (orvik-managed-tests --gl es2|es1
// --data ...).
using OrvikEngine;

namespace OrvikRenderingTests
{
    public static class Shaders
    {
        // A texture property besides a colour.
        public const string Textured =
            "Shader \"Textured\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) " +
            "_MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

        // One pass; the tag "T" only in the second subshader.
        public const string TaggedInSecondSubShader =
            "Shader \"M\" { SubShader { Pass { } } SubShader { Tags { \"T\" = \"Second\" } Pass { } } }";

        // A colour and a float property, drawn flat in the colour.
        public const string Coloured =
            "Shader \"Coloured\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) " +
            "_Amount (\"Amount\", Float) = 0 } SubShader { Pass { Color [_Color] } } }";

        public static Material NewColoured()
        {
            return new Material(Coloured);
        }
    }
}

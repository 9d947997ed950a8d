// GUI textures: the texture times the vertex colour, doubled (the elements' grey 0.5 leaves the
// texture as it is), blended over the screen.
Shader "Hidden/Internal-GUITexture" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Overlay" }
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine primary * texture Double, primary * texture Double }
        }
    }
}

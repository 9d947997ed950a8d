// The immediate-mode GUI's text: the vertex colour with the font texture's alpha, blended over
// the screen and cut at the GUI clip's edges by the clip texture.
Shader "Hidden/Internal-GUITextureClipText" {
    Properties { _MainTex ("Font Texture", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Overlay" }
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine primary, primary * texture alpha }
            SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }
        }
    }
}

// The immediate-mode GUI's text inside the clip: the style's text colour (the material's
// "_Color") with the font texture's alpha, blended over the screen. Where the clip covers the
// whole text, the clip texture reads 1 everywhere and this draws what the clipping text material
// draws, without the second texture read per pixel.
Shader "Hidden/Internal-GUITextureText" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue" = "Overlay" }
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            Color [_Color]
            BindChannels { Bind "Vertex", vertex Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine primary, primary * texture alpha }
        }
    }
}

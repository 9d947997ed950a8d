// The immediate-mode GUI's text: the style's text colour (the material's "_Color") with the font
// texture's alpha, blended over the screen and cut at the GUI clip's edges by the clip texture.
Shader "Hidden/Internal-GUITextureClipText" {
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
            SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha }
        }
    }
}

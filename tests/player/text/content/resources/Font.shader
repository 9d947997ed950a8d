// Text in the world and on screen: the text colour with the font texture's alpha, blended over
// what is behind.
Shader "GUI/Text Shader" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            Color [_Color]
            SetTexture [_MainTex] { combine primary, primary * texture alpha }
        }
    }
}

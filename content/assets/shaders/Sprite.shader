// The game's sprites: the atlas texel times the vertex colour, blended over the scene, seen from
// both sides (a sprite turned about y shows its back) and leaving the depth buffer alone.
Shader "Game/Sprite" {
    Properties { _MainTex ("Atlas", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
        Pass {
            Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine primary * texture, primary * texture }
        }
    }
}

// Lens flare images: the flare texture times the vertex colour, added to the screen.
Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off
            Fog { Mode Off }
            Blend One One
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord0 }
            SetTexture [_FlareTexture] { combine texture * primary }
        }
    }
}

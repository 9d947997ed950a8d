// Halos: the falloff texture times the vertex colour, added to the screen.
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            ZWrite Off Cull Off Lighting Off
            Fog { Mode Off }
            Blend One One
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_HaloFalloff] { combine texture * primary }
        }
    }
}

// Halos: the vertex colour weighed by the falloff, added to the screen. The falloff is an alpha
// texture (its colour reads black), so the colour takes its alpha.
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            ZWrite Off Cull Off Lighting Off
            Fog { Mode Off }
            Blend One One
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord0 }
            SetTexture [_HaloFalloff] { combine primary * texture alpha }
        }
    }
}

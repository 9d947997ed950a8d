// Draws opaque objects into a camera's depth texture: the depth buffer holds their depth, the
// colour the far value.
Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            Color (1,1,1,1)
        }
    }
}

// Draws opaque objects into a camera's depth-normals texture: the depth buffer holds their
// depth, the colour a normal facing the camera.
Shader "Hidden/Camera-DepthNormalTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            Color (0.5,0.5,1,1)
        }
    }
}

// Texture stages: combiner words, constant colours, matrices and texture-property forms.
Shader "Test/Combiners" {
    Properties {
        _MainTex ("Base (RGB)", 2D) = "white" {}
        _Detail ("Detail", 2D) = "gray"
        _Cube ("Reflection", Cube) = "" { TexGen CubeReflect }
        _Bump ("Bump", Any) = "bump" { Matrix [_BumpMatrix] LightmapMode }
    }
    SubShader {
        Pass {
            SetTexture [_MainTex] { combine texture * primary double }
            SetTexture [_Detail] { combine previous, texture }
            SetTexture [_Cube] { combine texture * primary + constant ConstantColor (0.5, 0.25, 1) }
            SetTexture [_Bump] { combine texture lerp (previous) constant, one - texture quad Matrix [_BumpMatrix] }
            SetTexture [_MainTex] { combine texture * previous +- primary, texture * previous - constant alpha }
            SetTexture [_MainTex] { combine one - texture dot3 previous, previous dot3rgba texture }
            SetTexture [_MainTex] { combine texture +- previous, texture - previous ConstantColor [_Tint] }
            SetTexture [_Detail]
        }
    }
}

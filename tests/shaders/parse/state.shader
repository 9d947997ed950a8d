// Render state through scopes: a category's state reaches every pass, Material and Fog copy back,
// tags keep inherited values, and the blend forms.
Shader "Test/State" {
    Properties {
        _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
        _Offset ("Offset", Vector) = (1, 2, 3)
        _Scale ("Scale", Float) = 2.5
        _Shininess ("Shininess", Range (0.01, 1)) = 0.7
        _Cutoff ("Cutoff", Float) = (0, 0, 0, 0)
    }
    Category {
        ZWrite Off
        Tags { "Queue" = "Transparent" "RenderType" = "Fade" }
        Blend SrcAlpha OneMinusSrcAlpha
        SubShader {
            Tags { "Queue" = "Geometry" LightMode = Vertex }
            LOD 200
            Material { Diffuse [_Color] Ambient (1, 1, 1) Shininess [_Shininess] }
            Lighting On SeparateSpecular On
            Pass {
                Name "Base"
                ZWrite On
                Cull Front
                AlphaTest Greater [_Cutoff]
                Fog { Mode Linear Range 1, 100 Color (0.5, 0.5, 0.5, 1) Density 0.25 }
                Blend One One, Zero SrcAlphaSaturate
                Offset -1, -2
                ColorMaterial AmbientAndDiffuse
            }
            Cull Off
            Pass {
                Blend Off
                ZTest Greater AlphaToMask On ColorMask 0
                Color [_Color]
                Fog { Mode Off }
            }
        }
        SubShader {
            Pass { ZTest Off Cull Back }
            GrabPass { Name "grabbed" Tags { "LightMode" = "Always" } }
            UsePass "Test/Other/BASE"
        }
    }
    Fallback "Test/Fallback", 1
    Dependency "BaseMap" = "Test/BaseMap"
}

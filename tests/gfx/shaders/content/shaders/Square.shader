Shader "Test/Square" { SubShader { Pass { Color (0.5,0.5,0.5,1) Blend SrcColor Zero } } Fallback "Test/SquareFallback" }

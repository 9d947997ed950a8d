Shader "Test/SquareFallback" { SubShader { Pass { Color (1,1,0,1) } } }

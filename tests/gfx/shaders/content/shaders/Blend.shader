Shader "Test/Blend" { SubShader { Pass { Color (1,0,0,0.5) Blend SrcAlpha OneMinusSrcAlpha } } }

Shader "Test/Tint" { Properties { _Tint ("Tint", Color) = (0,1,0,1) } SubShader { Pass { Color [_Tint] } } }

Shader "Test/Undeclared" { SubShader { Pass { Color [_Tint] } } }

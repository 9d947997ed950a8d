Shader "Test/Minimal" { SubShader { Pass { } } }

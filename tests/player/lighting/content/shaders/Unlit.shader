Shader "Test/Unlit" {
  Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
  SubShader { Pass { Fog { Mode Off } Color [_Color] } }
}

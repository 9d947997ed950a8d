Shader "Bench/Unlit" {
  Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
  SubShader { Pass { Cull Off Fog { Mode Off } Color [_Color] } }
}

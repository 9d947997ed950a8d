Shader "Test/VertexLit" {
  Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
  SubShader {
    Pass {
      Tags { "LightMode" = "Vertex" }
      Material { Diffuse [_Color] Ambient [_Color] }
      Lighting On
    }
  }
}

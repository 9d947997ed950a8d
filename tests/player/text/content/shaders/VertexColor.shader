Shader "Test/VertexColor" {
  SubShader {
    Pass {
      Fog { Mode Off } Cull Off Lighting Off
      BindChannels { Bind "Vertex", vertex Bind "Color", color }
    }
  }
}

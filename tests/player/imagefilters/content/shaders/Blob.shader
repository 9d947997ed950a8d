Shader "Test/Blob" {
  SubShader {
    Pass {
      Cull Off ZWrite Off ZTest LEqual
      Blend DstColor Zero
      Color (0.5, 0.5, 0.5, 1)
    }
  }
}

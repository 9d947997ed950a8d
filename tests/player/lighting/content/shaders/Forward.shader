Shader "Test/Forward" {
  Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) }
  SubShader {
    Pass {
      Tags { "LightMode" = "ForwardBase" }
      Program "vp" { SubProgram "gles" { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_COLOR = _Color * _LightColor0 * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() { gl_FragColor = xlv_COLOR; }
#endif
" } }
    }
  }
  Fallback "Test/VertexLit"
}

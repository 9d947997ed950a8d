Shader "Bench/Stadium" {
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
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_COLOR = _Color * (glstate_lightmodel_ambient + _LightColor0 * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)));
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() { gl_FragColor = xlv_COLOR; }
#endif
" } }
    }
    Pass {
      Tags { "LightMode" = "ForwardAdd" }
      Blend One One ZWrite Off Fog { Color (0, 0, 0, 0) }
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
  vec3 world = (_Object2World * _glesVertex).xyz;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec3 toLight = _WorldSpaceLightPos0.xyz - world * _WorldSpaceLightPos0.w;
  float fade = 1.0 / (1.0 + 0.001 * dot(toLight, toLight));
  xlv_COLOR = _Color * _LightColor0 * fade * max(0.0, dot(n, normalize(toLight)));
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

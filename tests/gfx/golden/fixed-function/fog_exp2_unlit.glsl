// vertex
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
struct _glesFogParameters {
    lowp vec4 color;
    mediump float density;
    mediump float start;
    mediump float end;
    mediump float scale;
};
uniform _glesFogParameters _glesFog;
varying lowp float _glesFogFactor;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;
    float fogFragCoord = length(eyePosition.xyz);
    const float LOG2 = 1.442695;
    _glesFogFactor = clamp(exp2(-_glesFog.density * _glesFog.density * fogFragCoord * fogFragCoord * LOG2), 0.0, 1.0);
    v_color = vertexColor;
}
// fragment
varying lowp vec4 v_color;
struct _glesFogParameters {
    lowp vec4 color;
    mediump float density;
    mediump float start;
    mediump float end;
    mediump float scale;
};
uniform _glesFogParameters _glesFog;
varying lowp float _glesFogFactor;
void main()
{
    lowp vec4 color = v_color;
    gl_FragColor = vec4 (mix(_glesFog.color.rgb, color.rgb, _glesFogFactor), color.a);
}

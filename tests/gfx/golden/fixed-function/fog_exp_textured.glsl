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
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_texCoord0;
uniform highp mat4 glstate_matrix_texture0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;
    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;
    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;
    float fogFragCoord = length(eyePosition.xyz);
    const float LOG2 = 1.442695;
    _glesFogFactor = clamp(exp2(-_glesFog.density * fogFragCoord * LOG2), 0.0, 1.0);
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
varying highp vec2 v_texCoord0;
uniform sampler2D u_sampler0;
uniform mediump vec4 _glesTextureEnvColor0;
void main()
{
    lowp vec4 color = v_color;
    {
        /* Combiner 0 */
        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = (texture).rgba * (v_color).rgba;
    }
    gl_FragColor = vec4 (mix(_glesFog.color.rgb, color.rgb, _glesFogFactor), color.a);
}

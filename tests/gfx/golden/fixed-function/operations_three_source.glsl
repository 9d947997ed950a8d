// vertex
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_texCoord0;
uniform highp mat4 glstate_matrix_texture0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 v_texCoord1;
uniform highp mat4 glstate_matrix_texture1;
attribute highp vec4 _glesMultiTexCoord2;
varying highp vec2 v_texCoord2;
uniform highp mat4 glstate_matrix_texture2;
attribute highp vec4 _glesMultiTexCoord3;
varying highp vec2 v_texCoord3;
uniform highp mat4 glstate_matrix_texture3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;
    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;
    vec4 tmpTexCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;
    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;
    vec4 tmpTexCoord2 = (glstate_matrix_texture2 * _glesMultiTexCoord2).xyzw;
    v_texCoord2 = tmpTexCoord2.xy / tmpTexCoord2.w;
    vec4 tmpTexCoord3 = (glstate_matrix_texture3 * _glesMultiTexCoord3).xyzw;
    v_texCoord3 = tmpTexCoord3.xy / tmpTexCoord3.w;
    v_color = vertexColor;
}
// fragment
varying lowp vec4 v_color;
varying highp vec2 v_texCoord0;
uniform sampler2D u_sampler0;
uniform mediump vec4 _glesTextureEnvColor0;
varying highp vec2 v_texCoord1;
uniform sampler2D u_sampler1;
uniform mediump vec4 _glesTextureEnvColor1;
varying highp vec2 v_texCoord2;
uniform sampler2D u_sampler2;
uniform mediump vec4 _glesTextureEnvColor2;
varying highp vec2 v_texCoord3;
uniform sampler2D u_sampler3;
uniform mediump vec4 _glesTextureEnvColor3;
void main()
{
    lowp vec4 color = v_color;
    {
        /* Combiner 0 */
        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = mix((v_color).rgba, (texture).rgba, (_glesTextureEnvColor0).aaaa);
    }
    {
        /* Combiner 1 */
        lowp vec4 texture = texture2D(u_sampler1, v_texCoord1);
        lowp vec4 prev = color;
        color.rgb = ((texture).aaa * (vec4(1.0) - prev).aaa + (vec4(1.0) - _glesTextureEnvColor1).rgb);
        color.a = ((vec4(1.0) - texture).a * (texture).a + (prev).a);
    }
    {
        /* Combiner 2 */
        lowp vec4 texture = texture2D(u_sampler2, v_texCoord2);
        lowp vec4 prev = color;
        color.rgb = ((vec4(1.0) - prev).aaa * (vec4(1.0) - texture).aaa - (texture).aaa) * float(2.0);
        color.a = ((vec4(1.0) - prev).a * (v_color).a - (texture).a) * float(2.0);
    }
    {
        /* Combiner 3 */
        lowp vec4 texture = texture2D(u_sampler3, v_texCoord3);
        lowp vec4 prev = color;
        color.rgb = mix((prev).rgb, (texture).rgb, (texture).aaa);
        color.a = (prev).a;
    }
    gl_FragColor = color;
}

// vertex
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec4 v_texGenObjCoord0;
uniform highp mat4 glstate_matrix_texture0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 v_texCoord1;
uniform highp mat4 glstate_matrix_texture1;
attribute highp vec4 _glesMultiTexCoord2;
varying highp vec2 v_texCoord2;
uniform highp mat4 glstate_matrix_texture2;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;
    vec4 tmpTexCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;
    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;
    vec4 tmpTexCoord2 = (glstate_matrix_texture2 * _glesMultiTexCoord2).xyzw;
    v_texCoord2 = tmpTexCoord2.xy / tmpTexCoord2.w;
    v_color = vertexColor;
}
// fragment
varying lowp vec4 v_color;
varying highp vec4 v_texGenObjCoord0;
uniform sampler2D u_sampler0;
uniform mediump vec4 _glesTextureEnvColor0;
varying highp vec2 v_texCoord1;
uniform sampler2D u_sampler1;
uniform mediump vec4 _glesTextureEnvColor1;
varying highp vec2 v_texCoord2;
uniform sampler2D u_sampler2;
uniform mediump vec4 _glesTextureEnvColor2;
void main()
{
    lowp vec4 color = v_color;
	highp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;
    {
        /* Combiner 0 */
        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = (texture).rgba * (v_color).rgba;
    }
    {
        /* Combiner 1 */
        lowp vec4 texture = texture2D(u_sampler1, v_texCoord1);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 2 */
        lowp vec4 texture = texture2D(u_sampler2, v_texCoord2);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    gl_FragColor = color;
}

// vertex
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 v_texCoord0;
uniform highp mat4 glstate_matrix_texture0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec3 v_texCoord1;
uniform highp mat4 glstate_matrix_texture1;
attribute highp vec4 _glesMultiTexCoord2;
varying highp vec3 v_texCoord2;
uniform highp mat4 glstate_matrix_texture2;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;
    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);
    vec3 n = v_texCoord0.xyz;
    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);
    v_texCoord1 = vec3(glstate_matrix_texture1 * _glesMultiTexCoord1);
    n = v_texCoord1.xyz;
    v_texCoord1 = reflect(eyePosition.xyz * eyePosition.w, n);
    v_texCoord2 = vec3(glstate_matrix_texture2 * _glesMultiTexCoord2);
    v_color = vertexColor;
}
// fragment
varying lowp vec4 v_color;
varying highp vec3 v_texCoord0;
uniform samplerCube u_sampler0;
uniform mediump vec4 _glesTextureEnvColor0;
varying highp vec3 v_texCoord1;
uniform samplerCube u_sampler1;
uniform mediump vec4 _glesTextureEnvColor1;
varying highp vec3 v_texCoord2;
uniform samplerCube u_sampler2;
uniform mediump vec4 _glesTextureEnvColor2;
void main()
{
    lowp vec4 color = v_color;
    {
        /* Combiner 0 */
        lowp vec4 texture = textureCube(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = (texture).rgba * (v_color).rgba;
    }
    {
        /* Combiner 1 */
        lowp vec4 texture = textureCube(u_sampler1, v_texCoord1);
        lowp vec4 prev = color;
        color.rgb = ((texture).rgb + (prev).rgb);
        color.a = (prev).a;
    }
    {
        /* Combiner 2 */
        lowp vec4 texture = textureCube(u_sampler2, v_texCoord2);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    gl_FragColor = color;
}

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
attribute highp vec4 _glesMultiTexCoord4;
varying highp vec2 v_texCoord4;
uniform highp mat4 glstate_matrix_texture4;
attribute highp vec4 _glesMultiTexCoord5;
varying highp vec2 v_texCoord5;
uniform highp mat4 glstate_matrix_texture5;
attribute highp vec4 _glesMultiTexCoord6;
varying highp vec2 v_texCoord6;
uniform highp mat4 glstate_matrix_texture6;
attribute highp vec4 _glesMultiTexCoord7;
varying highp vec2 v_texCoord7;
uniform highp mat4 glstate_matrix_texture7;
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
    vec4 tmpTexCoord4 = (glstate_matrix_texture4 * _glesMultiTexCoord4).xyzw;
    v_texCoord4 = tmpTexCoord4.xy / tmpTexCoord4.w;
    vec4 tmpTexCoord5 = (glstate_matrix_texture5 * _glesMultiTexCoord5).xyzw;
    v_texCoord5 = tmpTexCoord5.xy / tmpTexCoord5.w;
    vec4 tmpTexCoord6 = (glstate_matrix_texture6 * _glesMultiTexCoord6).xyzw;
    v_texCoord6 = tmpTexCoord6.xy / tmpTexCoord6.w;
    vec4 tmpTexCoord7 = (glstate_matrix_texture7 * _glesMultiTexCoord7).xyzw;
    v_texCoord7 = tmpTexCoord7.xy / tmpTexCoord7.w;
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
varying highp vec2 v_texCoord4;
uniform sampler2D u_sampler4;
uniform mediump vec4 _glesTextureEnvColor4;
varying highp vec2 v_texCoord5;
uniform sampler2D u_sampler5;
uniform mediump vec4 _glesTextureEnvColor5;
varying highp vec2 v_texCoord6;
uniform sampler2D u_sampler6;
uniform mediump vec4 _glesTextureEnvColor6;
varying highp vec2 v_texCoord7;
uniform sampler2D u_sampler7;
uniform mediump vec4 _glesTextureEnvColor7;
void main()
{
    lowp vec4 color = v_color;
    {
        /* Combiner 0 */
        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = (vec4(1.0) - _glesTextureEnvColor0).aaaa;
    }
    {
        /* Combiner 1 */
        lowp vec4 texture = texture2D(u_sampler1, v_texCoord1);
        lowp vec4 prev = color;
        color = (vec4(1.0) - _glesTextureEnvColor1).aaaa * (v_color).aaaa * float(4.0);
    }
    {
        /* Combiner 2 */
        lowp vec4 texture = texture2D(u_sampler2, v_texCoord2);
        lowp vec4 prev = color;
        color = ((vec4(1.0) - _glesTextureEnvColor2).aaaa + (v_color).aaaa);
    }
    {
        /* Combiner 3 */
        lowp vec4 texture = texture2D(u_sampler3, v_texCoord3);
        lowp vec4 prev = color;
        color = ((vec4(1.0) - _glesTextureEnvColor3).aaaa + (v_color).aaaa - vec4(0.5)) * float(4.0);
    }
    {
        /* Combiner 4 */
        lowp vec4 texture = texture2D(u_sampler4, v_texCoord4);
        lowp vec4 prev = color;
        color = ((vec4(1.0) - _glesTextureEnvColor4).aaaa - (v_color).aaaa);
    }
    {
        /* Combiner 5 */
        lowp vec4 texture = texture2D(u_sampler5, v_texCoord5);
        lowp vec4 prev = color;
        color = mix((v_color).aaaa, (vec4(1.0) - _glesTextureEnvColor5).aaaa, (_glesTextureEnvColor5).aaaa) * float(4.0);
    }
    {
        /* Combiner 6 */
        lowp vec4 texture = texture2D(u_sampler6, v_texCoord6);
        lowp vec4 prev = color;
        color = vec4(vec3(4.0 * dot((vec4(1.0) - _glesTextureEnvColor6).aaaa.rgb - vec3(0.5), (v_color).aaaa.rgb - vec3(0.5))), (vec4(1.0) - _glesTextureEnvColor6).aaaa.a);
    }
    {
        /* Combiner 7 */
        lowp vec4 texture = texture2D(u_sampler7, v_texCoord7);
        lowp vec4 prev = color;
        color = vec4(4.0 * dot((vec4(1.0) - _glesTextureEnvColor7).aaaa - vec4(0.5), (v_color).aaaa - vec4(0.5))) * float(4.0);
    }
    gl_FragColor = color;
}

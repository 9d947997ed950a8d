Shader "Test/Gles" {
    Properties { _Tint ("Tint", Color) = (0,1,0,1) }
    SubShader {
        Pass {
            Program "vp" {
                SubProgram "gles" { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Tint;
void main() { gl_FragColor = _Tint; }
#endif
" }
                SubProgram "gles" { Keywords { "LIGHTMAP_ON" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
            }
        }
    }
    SubShader { Pass { Color [_Tint] } }
}

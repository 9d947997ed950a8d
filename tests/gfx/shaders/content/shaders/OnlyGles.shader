Shader "OnlyGles" {
    SubShader {
        Pass {
            Program "vp" {
                SubProgram "gles" { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0); }
#endif
" }
            }
        }
    }
}

// Programs: subprograms for both renderer kinds, bindings, parameters, keywords and a constant
// buffer.
Shader "Test/Programs" {
    SubShader {
        Pass {
            BindChannels { Bind "Vertex", vertex Bind "texcoord", TexCoord1 Bind "tangent", attr3 }
            Program "vp" {
                SubProgram "opengl d3d9" { Keywords { "SPOT" } "!!ARBvp1.0 # desktop" }
                SubProgram "gles" {
                    Keywords { "POINT" "SHADOWS_SCREEN" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Vector 0 [_Color]
                    Matrix 4 [_Object2World] 3
                    "!!GLES
void main() {}"
                }
                SubProgram {
                    ConstBuffer "UnityPerDraw" 336
                    Vector 16 [_LightColor]
                    Matrix 0 [_Transform]
                    Float 20 [_Power]
                    BindCB "UnityPerDraw" 2
                    SetTexture 0 [_MainTex] 2D
                    SetTexture [_Second] Cube
                }
            }
            Program "fp" {
                SubProgram "gles" { "!!GLES fragment" }
            }
        }
    }
    Fallback Off
}

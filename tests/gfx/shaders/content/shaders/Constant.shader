Shader "Test/Constant" {
    SubShader { Pass { Color (1,1,1,1) SetTexture [_MainTex] { constantColor (0.25,0.5,0.25,1) combine constant * primary Double } } }
}

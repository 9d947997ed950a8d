Shader "Test/Cutoff" {
    Properties { _Cutoff ("Cutoff", Float) = 0.5 }
    SubShader { Pass { Color (1,1,1,0.4) AlphaTest Greater [_Cutoff] } }
}

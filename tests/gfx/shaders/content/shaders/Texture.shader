Shader "Test/Texture" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { Color (1,1,1,1) SetTexture [_MainTex] { combine texture * primary } } }
}

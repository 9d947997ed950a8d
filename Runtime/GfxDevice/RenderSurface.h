// RenderSurface: the colour or depth buffer of a render texture as a device made it: a GL
// texture (sampled later) and/or a renderbuffer (drawn into only).
//
// Threads: main thread (the device's).
#pragma once

struct RenderSurface
{
    unsigned m_TextureID = 0;   // 0: a renderbuffer-only surface
    int m_Width = 0;
    int m_Height = 0;
    bool m_PowerOfTwoOrShadowMap = false; // power-of-two (colour) or shadow map (depth)
    bool m_ColorSurface = false;
    unsigned m_RenderBuffer = 0; // GL renderbuffer name, 0 when none
    int m_Format = 0;            // RenderTextureFormat (colour) or DepthBufferFormat (depth)
    bool m_IsCube = false;
    bool m_Mipmaps = false;
};

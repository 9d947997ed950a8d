// ForwardShaderRenderLoop: draws one queue of records with their shaders' forward subshaders (a
// base pass with the main light, four vertex lights and spherical harmonics, one additive pass
// per further pixel light); shaders without one fall back to their vertex-lit subshader. Shadows
// are not drawn here: SHADOWS_OFF stays set.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include <vector>

class ForwardShaderRenderLoop
{
public:
    ForwardShaderRenderLoop();
    void Run(RenderLoop& loop, std::vector<RenderObjectData>& queue, bool opaque);

    enum
    {
        kFirstPassFlag = 1u << 24,
        kMultiPassFlag = 1u << 25,
    };
    const std::vector<RenderPassData>& GetPasses() const { return m_Passes; }

private:
    struct ObjectEntry
    {
        float m_InvScale;
        size_t m_LightOffset;
        int m_SubShader;
    };
    std::vector<ObjectEntry> m_Objects;
    std::vector<RenderPassData> m_Passes;
    LightBuffer m_Lights;
    LightBuffer m_Scratch;
};

// SHADOWS_OFF on, the other shadow keywords off.
void SetNoShadowsKeywords();

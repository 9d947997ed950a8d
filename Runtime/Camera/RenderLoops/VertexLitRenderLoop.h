// VertexLitRenderLoop: draws one queue of records with their shaders' vertex-lit subshaders: the
// object's most important lights as fixed-function lights, lightmaps through the VERTEXLM passes,
// and the pass set-up reused between consecutive passes that share all their state.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include <vector>

namespace ShaderLang
{
class Pass;
}

// The quality level's pass options (bit 0 soft vegetation).
uint32_t EnabledPassOptions();
// ALWAYS passes always; VERTEX ones for objects without a lightmap; VERTEXLM ones for lightmapped
// objects. No device here takes RGBM lightmaps, so VERTEXLMRGBM passes never draw.
bool VertexLitPassWanted(const ShaderLang::Pass& pass, bool lightmapped, uint32_t options);

class VertexLitRenderLoop
{
public:
    VertexLitRenderLoop();
    void Run(RenderLoop& loop, std::vector<RenderObjectData>& queue, bool opaque);

    enum
    {
        kFirstPassFlag = 1u << 16,
        kMultiPassFlag = 1u << 17,
    };
    // What the last run prepared (tests read it).
    const std::vector<RenderPassData>& GetPasses() const { return m_Passes; }

private:
    struct ObjectEntry
    {
        size_t m_LightOffset;
        int m_SubShader;
    };
    std::vector<ObjectEntry> m_Objects;
    std::vector<RenderPassData> m_Passes;
    LightBuffer m_Lights;
    LightBuffer m_Scratch;
};

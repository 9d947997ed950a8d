// VertexLitRenderLoop: pass selection, lights, sorting and the drawing with state reuse. Main
// thread.
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"

#include <cstring>

namespace
{
// Draws a record queue in two stages. Run first picks each object's subshader, lights and wanted
// passes into member buffers, then sorts the passes and draws them, repeating the set-up only when
// VertexLitState differs from the previous pass. Objects and records share one index, and each
// object keeps an offset into the light buffer. Held draws depend on the device state they were
// set up with, so a flush comes before each change of that state. Renderables are drawn between
// queues and after the last pass.
struct VertexLitState
{
    int m_TransformType = -1;
    const Material* m_Material = nullptr;
    const Shader* m_Shader = nullptr;
    int m_SubShader = -1;
    int m_Pass = -1;
    const VertexLightsBlock* m_Lights = nullptr;
    int m_LightmapIndex = -1;
    float m_LightmapST[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_Valid = false;

    bool operator==(const VertexLitState& o) const
    {
        // An invalid state equals nothing, not even itself, so a run's first pass is always set
        // up.
        if (!m_Valid || !o.m_Valid || m_TransformType != o.m_TransformType || m_Material != o.m_Material ||
            m_Shader != o.m_Shader || m_SubShader != o.m_SubShader || m_Pass != o.m_Pass ||
            m_LightmapIndex != o.m_LightmapIndex || !m_Lights || !o.m_Lights)
            return false;
        // Each object has its own light block, so the light pointers are compared and not the
        // block addresses. Two objects lit by the same lights in the same order can then share
        // set-up; with no lights on either side zero bytes are compared, which counts as equal.
        if (m_Lights->m_LightCount != o.m_Lights->m_LightCount ||
            std::memcmp(m_Lights->GetLights(), o.m_Lights->GetLights(), sizeof(Light*) * m_Lights->m_LightCount) != 0)
            return false;
        return std::memcmp(m_LightmapST, o.m_LightmapST, sizeof(m_LightmapST)) == 0;
    }
};

} // namespace

uint32_t EnabledPassOptions()
{
    const QualitySettings* quality =
        static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
    // Without quality settings no option is enabled, which rules out passes that require one.
    return quality && quality->GetCurrent().m_SoftVegetation ? 1u : 0u;
}

bool VertexLitPassWanted(const ShaderLang::Pass& pass, bool lightmapped, uint32_t options)
{
    const uint32_t word = pass.GetLightModeWord();
    // The low 16 bits are the options a pass requires, and one that is not enabled rejects it. A
    // requirement of 1 against options 0 leaves 1 and fails; against options 1 it leaves 0 and the
    // light mode decides.
    if ((word & 0xFFFFu & ~options) != 0)
        return false;
    switch (pass.GetLightMode())
    {
    case ShaderLang::kLightModeAlways:
        return true;
    case ShaderLang::kLightModeVertex:
        return !lightmapped;
    case ShaderLang::kLightModeVertexLM:
        return lightmapped;
    default:
        return false;
    }
}

VertexLitRenderLoop::VertexLitRenderLoop()
{
    m_Objects.reserve(256);
}

// The buffers are members that keep their storage between runs. A Renderable drawn during the run
// must not start this same loop object again, because Run clears the vector being walked.
void VertexLitRenderLoop::Run(RenderLoop& loop, std::vector<RenderObjectData>& queue, bool opaque)
{
    GfxDevice& device = GetGfxDevice();
    device.InvalidateTextureCombiners();
    m_Objects.clear();
    m_Passes.clear();
    m_Lights.SetUsed(0);
    m_Scratch.SetUsed(0);

    const uint32_t options = EnabledPassOptions();
    RenderSettings* settings = GetRenderSettingsPtr();
    LightManager* lights = settings ? &settings->GetLightManager() : nullptr;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();

    for (size_t n = 0; n < queue.size(); ++n)
    {
        const RenderObjectData& record = queue[n];
        ShaderLang::IntShader* parsed = record.m_Shader ? record.m_Shader->GetShaderLangShader() : nullptr;
        const BaseRenderer& renderer = *record.m_Slot->m_Node->m_Renderer;
        const bool lightmapped = HasLightmap(lightmaps, renderer.GetLightmapIndex());
        const int subShader = parsed ? parsed->GetActiveSubShaderIndex(lightmapped ? 1 : 0) : -1;
        ObjectEntry entry = {m_Lights.GetUsed(), subShader};
        // Added even when the object will not draw, so that the index of a record also finds its
        // entry here.
        m_Objects.push_back(entry);
        if (subShader < 0)
            continue;
        if (lights)
            lights->SetupVertexLitObjectLights(*record.m_Slot->m_Node, lightmapped, m_Lights, m_Scratch);
        else
        {
            // A zeroed block has a light count of 0, so the drawing stage can read a block for
            // this object too.
            const size_t at = m_Lights.Append(sizeof(VertexLightsBlock));
            std::memset(m_Lights.At(at), 0, sizeof(VertexLightsBlock));
        }
        const ShaderLang::SubShader& sub = parsed->GetSubShader(subShader);
        int count = 0;
        // Counting stops at 2, since it only matters whether an object has more than one wanted
        // pass.
        for (int k = 0; k < sub.GetValidPassCount() && count < 2; ++k)
            if (VertexLitPassWanted(*sub.GetPass(k), lightmapped, options))
                ++count;
        bool first = true;
        for (int k = 0; k < sub.GetValidPassCount(); ++k)
        {
            if (!VertexLitPassWanted(*sub.GetPass(k), lightmapped, options))
                continue;
            // The pass index must fit the low 8 bits, which are masked out again later. If passes
            // 1 and 3 are wanted, their flags become 0x30001 and 0x20003.
            uint32_t flags = static_cast<uint32_t>(k);
            if (first)
                flags |= kFirstPassFlag;
            if (count >= 2)
                flags |= kMultiPassFlag;
            first = false;
            m_Passes.push_back(RenderPassData{static_cast<int32_t>(n), flags});
        }
    }
    SortRenderPasses(m_Passes, queue, opaque, kFirstPassFlag);

    device.SetViewMatrix(loop.m_WorldToCamera);
    VertexLitState previous;
    RenderLoopCombinerReuse = true;
    RenderableStepper stepper(loop);
    RenderLoopBatchScope batching;
    int sameState = 0;
    const ChannelAssigns* channels = nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const RenderPassData& pass : m_Passes)
    {
        const RenderObjectData& record = queue[pass.m_RecordIndex];
        const ObjectEntry& object = m_Objects[pass.m_RecordIndex];
        // The offset becomes a pointer only now, when the buffer takes no more blocks and cannot
        // move.
        const VertexLightsBlock* block = reinterpret_cast<const VertexLightsBlock*>(m_Lights.At(object.m_LightOffset));
        BaseRenderer& renderer = *record.m_Slot->m_Node->m_Renderer;
        if (stepper.NeedsStep(record.m_Queue))
        {
            // What the batcher holds was set up under reused combiners: draw it before they go.
            RenderLoopFlushBatch();
            RenderLoopCombinerReuse = false;
            stepper.StepTo(record.m_Queue);
            RenderLoopCombinerReuse = true;
            sameState = 0;
        }

        VertexLitState state;
        state.m_TransformType = record.m_Slot->m_TransformType;
        state.m_Material = record.m_Material;
        state.m_Shader = record.m_Shader;
        state.m_SubShader = object.m_SubShader;
        state.m_Pass = static_cast<int>(pass.m_Flags & 0xFFu);
        state.m_Lights = block;
        state.m_LightmapIndex = renderer.GetLightmapIndex();
        GetLightmapScaleOffset(record, state.m_LightmapST);
        state.m_Valid = true;
        if (state.m_LightmapIndex != previous.m_LightmapIndex)
            device.InvalidateTextureCombiners();
        // Outside a static batch, a pass of a multi-pass object is set up anew even if its state
        // matches. Held draws go out first, while the device still has their state.
        if ((record.m_StaticBatchKey == 0 && (pass.m_Flags & kMultiPassFlag)) || !(state == previous))
        {
            RenderLoopFlushBatch();
            previous = state;
            sameState = 0;
        }
        else
            ++sameState;

        // Pass set-up runs under an identity world matrix rather than one left by an earlier draw;
        // the object's own matrix travels with the draw below.
        device.SetWorldMatrix(identity);
        if (settings)
            settings->SetupAmbient();
        if (renderer.ApplyCustomProperties(record.m_MaterialIndex))
        {
            RenderLoopFlushBatch();
            // The custom properties hold for this renderer alone. Forgetting the material makes
            // the next comparison fail, so the next pass is set up again as well.
            previous.m_Material = nullptr;
            sameState = 0;
        }
        // Reused passes skip all of this and draw with the channels of the last set-up. If that
        // set-up gave null, they are skipped too.
        if (sameState == 0)
        {
            SetupLightmaps(lightmaps, state.m_LightmapIndex, state.m_LightmapST, true);
            LightManager::SetupVertexLights(block->m_LightCount, block->GetLights());
            channels = record.m_Material->SetPassWithShader(state.m_Pass, record.m_Shader, object.m_SubShader);
        }
        if (channels)
            RenderLoopAddToBatch(renderer, record.m_SubsetIndex, *channels, record.m_Slot->m_Matrix,
                                 record.m_Slot->m_TransformType);
    }
    // The last draws still rely on reused combiners, so they go out before reuse is switched off
    // for the remaining Renderables.
    RenderLoopFlushBatch();
    RenderLoopCombinerReuse = false;
    device.SetViewMatrix(loop.m_WorldToCamera);
    stepper.Finish();
}

// ForwardShaderRenderLoop: pass selection, light blocks, sorting and drawing; the shadow
// keywords. Main thread.
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/Library/Pass.h"
#include "External/shaderlang/ShaderKeywords.h"

#include <cmath>
#include <cstring>

namespace
{
// The first entry is the one SetNoShadowsKeywords enables; it disables the other five, so
// SHADOWS_OFF must stay in front.
const char* const kShadowKeywords[6] = {"SHADOWS_OFF",  "SHADOWS_DEPTH", "SHADOWS_SCREEN",
                                        "SHADOWS_CUBE", "SHADOWS_SOFT",  "SHADOWS_NATIVE"};

// What the device setup of a pass depends on. Run compares the state of each pass with the
// previous one and skips the setup when they are equal. A default-made state is not valid and
// equals nothing, not even itself, so the first pass is set up in full.
struct ForwardState
{
    int m_TransformType = -1;
    float m_InvScale = 0.0f;
    const Material* m_Material = nullptr;
    const Shader* m_Shader = nullptr;
    int m_SubShader = -1;
    int m_LightMode = -1;
    int m_Pass = -1;
    // Points into the loop's light buffer. The buffer is complete before drawing starts, so the
    // pointer stays usable while the previous state holds it.
    const ForwardLightsBlock* m_Lights = nullptr;
    int m_LightmapIndex = -1;
    float m_LightmapST[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_Valid = false;

    // Light blocks are compared by content, because objects have separate blocks even when the
    // same lights reach them. The order of the lights counts: the same two lights listed the other
    // way round make a different state.
    bool operator==(const ForwardState& o) const
    {
        if (!m_Valid || !o.m_Valid || m_TransformType != o.m_TransformType || m_Material != o.m_Material ||
            m_Shader != o.m_Shader || !m_Lights || !o.m_Lights || m_SubShader != o.m_SubShader ||
            m_LightMode != o.m_LightMode || m_Pass != o.m_Pass || std::fabs(m_InvScale - o.m_InvScale) > 1e-6f ||
            m_LightmapIndex != o.m_LightmapIndex || std::memcmp(m_LightmapST, o.m_LightmapST, sizeof(m_LightmapST)) != 0)
            return false;
        const ForwardLightsBlock& a = *m_Lights;
        const ForwardLightsBlock& b = *o.m_Lights;
        // Taken from one block only; the two count comparisons below come before the memcmp and
        // stop it from reading past the other block's list.
        const int listed = a.m_AddLightCount + a.m_VertexLightCount;
        return a.m_MainLight == b.m_MainLight && a.m_AddLightCount == b.m_AddLightCount &&
               a.m_VertexLightCount == b.m_VertexLightCount &&
               std::memcmp(a.GetLights(), b.GetLights(), sizeof(Light*) * listed) == 0 &&
               std::memcmp(a.m_SH, b.m_SH, sizeof(a.m_SH)) == 0 &&
               std::fabs(a.m_LastAddLightFade - b.m_LastAddLightFade) <= 1e-6f &&
               std::fabs(a.m_LastVertexLightFade - b.m_LastVertexLightFade) <= 1e-6f;
    }
};

// Without quality settings no pixel lights are allowed.
int PixelLightCount()
{
    const QualitySettings* quality =
        static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
    return quality ? quality->GetCurrent().m_PixelLightCount : 0;
}
} // namespace

void SetNoShadowsKeywords()
{
    // The keywords are looked up by name once, at the first call.
    static const ShaderKeyword s_Keywords[6] = {GetShaderKeyword(kShadowKeywords[0]), GetShaderKeyword(kShadowKeywords[1]),
                                                GetShaderKeyword(kShadowKeywords[2]), GetShaderKeyword(kShadowKeywords[3]),
                                                GetShaderKeyword(kShadowKeywords[4]), GetShaderKeyword(kShadowKeywords[5])};
    ShaderKeywordSet& keywords = GetShaderKeywordSet();
    keywords.Enable(s_Keywords[0]);
    for (int i = 1; i < 6; ++i)
        keywords.Disable(s_Keywords[i]);
}

ForwardShaderRenderLoop::ForwardShaderRenderLoop()
{
    m_Objects.reserve(256);
}

// Works in three steps: choose the passes and build a light block for each usable record, sort the
// passes, then draw them, setting up device state only where it changes. The queue must not change
// in between, as the passes refer to its records by index.
void ForwardShaderRenderLoop::Run(RenderLoop& loop, std::vector<RenderObjectData>& queue, bool opaque)
{
    // Record indices and light offsets have a meaning only within one run, so everything from the
    // previous run is dropped.
    m_Objects.clear();
    m_Passes.clear();
    m_Lights.SetUsed(0);
    m_Scratch.SetUsed(0);
    const uint32_t options = EnabledPassOptions();
    RenderSettings* settings = GetRenderSettingsPtr();
    LightManager* lights = settings ? &settings->GetLightManager() : nullptr;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const int pixelLightCount = PixelLightCount();
    const ColorRGBAf ambient = settings ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // Used when there are no render settings, so that the light setup below still has a manager to
    // call; ambient is then zero too.
    static LightManager s_NoLights;
    if (!lights)
        lights = &s_NoLights;

    for (size_t n = 0; n < queue.size(); ++n)
    {
        const RenderObjectData& record = queue[n];
        ShaderLang::IntShader* parsed = record.m_Shader ? record.m_Shader->GetShaderLangShader() : nullptr;
        const BaseRenderer& renderer = *record.m_Slot->m_Node->m_Renderer;
        // A lightmap index past the table binds nothing: such objects keep their vertex and
        // harmonics lights, as in the vertex-lit loop.
        const bool lightmapped = HasLightmap(lightmaps, renderer.GetLightmapIndex());
        // One entry is added for each record, even one that draws nothing, so that the same index
        // finds a record in the queue and its entry in m_Objects.
        ObjectEntry entry = {record.m_Slot->m_InvScale, m_Lights.GetUsed(), -1};
        bool fallback = false;
        bool noPixelLights = false;
        if (parsed)
        {
            // Kind 2 is the forward subshader. If there is none, the fallback asks for kind 1 for
            // lightmapped objects and kind 0 for others.
            entry.m_SubShader = parsed->GetActiveSubShaderIndex(2);
            if (entry.m_SubShader >= 0)
                noPixelLights = !parsed->GetSubShader(entry.m_SubShader).HasForwardAddPass();
            else
            {
                fallback = true;
                entry.m_SubShader = parsed->GetActiveSubShaderIndex(lightmapped ? 1 : 0);
            }
        }
        m_Objects.push_back(entry);
        // No shader or no usable subshader: the record gets no pass, so its light offset is never
        // read.
        if (entry.m_SubShader < 0)
            continue;
        // The block is kept as an offset into m_Lights and becomes a pointer again in the draw
        // loop, once all blocks are in place.
        entry.m_LightOffset = lights->SetupForwardObjectLights(*record.m_Slot->m_Node, lightmapped, fallback,
                                                               pixelLightCount, noPixelLights, ambient, m_Lights,
                                                               m_Scratch);
        m_Objects.back().m_LightOffset = entry.m_LightOffset;
        const bool hasAddLights =
            reinterpret_cast<const ForwardLightsBlock*>(m_Lights.At(entry.m_LightOffset))->m_AddLightCount != 0;
        const ShaderLang::SubShader& sub = parsed->GetSubShader(entry.m_SubShader);
        // Decides whether a pass is drawn for this object. The low 16 bits of the light mode word
        // are options the pass requires: with 0x5 required and 0x1 enabled, 0x4 is left over and
        // the pass is dropped. An additive pass without additive lights is dropped here too, so it
        // does not make the object count as multi-pass.
        auto wanted = [&](const ShaderLang::Pass& pass) {
            if ((pass.GetLightModeWord() & 0xFFFFu & ~options) != 0)
                return false;
            if (fallback)
                return VertexLitPassWanted(pass, lightmapped, options);
            const int mode = pass.GetLightMode();
            return mode == ShaderLang::kLightModeAlways || mode == ShaderLang::kLightModeForwardBase ||
                   (mode == ShaderLang::kLightModeForwardAdd && hasAddLights);
        };
        // Counted ahead because the first pass must already carry the multi-pass flag. Two is
        // enough to know, so the count stops there.
        int count = 0;
        for (int k = 0; k < sub.GetValidPassCount() && count < 2; ++k)
            if (wanted(*sub.GetPass(k)))
                ++count;
        bool first = true;
        for (int k = 0; k < sub.GetValidPassCount(); ++k)
        {
            const ShaderLang::Pass& pass = *sub.GetPass(k);
            if (!wanted(pass))
                continue;
            // Bits 0 to 7 hold the pass index, bits 8 to 15 the light mode, and the two flags sit
            // above. Pass 2 with light mode 3 in a multi-pass object gives 0x02000302. A pass
            // index above 255 would run into the light mode.
            uint32_t flags = static_cast<uint32_t>(k) | (static_cast<uint32_t>(pass.GetLightMode()) << 8);
            if (first)
                flags |= kFirstPassFlag;
            if (count >= 2)
                flags |= kMultiPassFlag;
            first = false;
            m_Passes.push_back(RenderPassData{static_cast<int32_t>(n), flags});
        }
    }
    // Passes of one object need not stay together after this, so the draw loop finds its data
    // through the record index alone.
    SortRenderPasses(m_Passes, queue, opaque, kFirstPassFlag);

    GfxDevice& device = GetGfxDevice();
    SetNoShadowsKeywords();
    device.SetViewMatrix(loop.m_WorldToCamera);
    ForwardState previous;
    RenderableStepper stepper(loop);
    RenderLoopBatchScope batching;
    int scaleIndex = -1;
    FindBuiltinVectorParam("orvik_Scale", scaleIndex);
    Matrix4x4f identity;
    identity.SetIdentity();
    // An object whose state equals the previous one's draws with the pass that one set up.
    bool sameState = false;
    // The result of the last pass setup, reused by objects with an equal state. If that setup gave
    // null, those objects are skipped as well.
    const ChannelAssigns* channels = nullptr;
    for (const RenderPassData& pass : m_Passes)
    {
        const RenderObjectData& record = queue[pass.m_RecordIndex];
        const ObjectEntry& object = m_Objects[pass.m_RecordIndex];
        const ForwardLightsBlock& block = *reinterpret_cast<const ForwardLightsBlock*>(m_Lights.At(object.m_LightOffset));
        BaseRenderer& renderer = *record.m_Slot->m_Node->m_Renderer;
        if (stepper.NeedsStep(record.m_Queue))
            stepper.StepTo(record.m_Queue);

        ForwardState state;
        state.m_TransformType = record.m_Slot->m_TransformType;
        state.m_InvScale = object.m_InvScale;
        state.m_Material = record.m_Material;
        state.m_Shader = record.m_Shader;
        state.m_SubShader = object.m_SubShader;
        state.m_LightMode = static_cast<int>((pass.m_Flags >> 8) & 0xFFu);
        state.m_Pass = static_cast<int>(pass.m_Flags & 0xFFu);
        state.m_Lights = &block;
        state.m_LightmapIndex = renderer.GetLightmapIndex();
        GetLightmapScaleOffset(record, state.m_LightmapST);
        state.m_Valid = true;
        // Three cases start afresh: additive passes, whose setup changes with each light;
        // multi-pass objects without a static batch key, even if their state is equal; and any
        // change of state.
        if (state.m_LightMode == ShaderLang::kLightModeForwardAdd ||
            (record.m_StaticBatchKey == 0 && (pass.m_Flags & kMultiPassFlag)) || !(state == previous))
        {
            // Objects already collected must be drawn before the device state they rely on is
            // replaced.
            RenderLoopFlushBatch();
            previous = state;
            sameState = false;
        }
        else
            sameState = true;
        if (settings)
            settings->SetupAmbient();
        // Set for each pass, also when the state is equal, since equality tolerates a small
        // difference in the inverse scale.
        device.GetBuiltinParams().SetVector(scaleIndex, 0.0f, 0.0f, 0.0f, object.m_InvScale);
        if (renderer.ApplyCustomProperties(record.m_MaterialIndex))
        {
            RenderLoopFlushBatch();
            // A record's material is never null where it is drawn, so the next pass cannot match
            // this state and will not be drawn with this renderer's properties. Clearing sameState
            // makes the current pass set itself up again with them.
            previous.m_Material = nullptr;
            sameState = false;
        }

        const Matrix4x4f& matrix = record.m_Slot->m_Matrix;
        const int transformType = record.m_Slot->m_TransformType;
        switch (state.m_LightMode)
        {
        case ShaderLang::kLightModeAlways:
            if (!sameState)
            {
                device.DisableLights(0);
                SetupLightmaps(lightmaps, state.m_LightmapIndex, state.m_LightmapST, false);
                channels = record.m_Material->SetPassWithShader(state.m_Pass, record.m_Shader, object.m_SubShader);
            }
            if (channels)
                RenderLoopAddToBatch(renderer, record.m_SubsetIndex, *channels, matrix, transformType);
            break;
        case ShaderLang::kLightModeVertex:
        case ShaderLang::kLightModeVertexLM:
        case ShaderLang::kLightModeVertexLMRGBM:
            if (!sameState)
            {
                device.SetWorldMatrix(identity);
                SetupLightmaps(lightmaps, state.m_LightmapIndex, state.m_LightmapST, true);
                // One array holds the additive lights first and the vertex lights after them: with
                // 2 additive and 3 vertex lights, the vertex lights are entries 2 to 4.
                LightManager::SetupVertexLights(block.m_VertexLightCount, block.GetLights() + block.m_AddLightCount);
                channels = record.m_Material->SetPassWithShader(state.m_Pass, record.m_Shader, object.m_SubShader);
            }
            if (channels)
                RenderLoopAddToBatch(renderer, record.m_SubsetIndex, *channels, matrix, transformType);
            break;
        case ShaderLang::kLightModeForwardBase:
            if (!sameState)
            {
                device.SetWorldMatrix(identity);
                LightManager::SetupForwardBaseLights(block);
                SetupLightmaps(lightmaps, state.m_LightmapIndex, state.m_LightmapST, false);
                channels = record.m_Material->SetPassWithShader(state.m_Pass, record.m_Shader, object.m_SubShader);
            }
            if (channels)
                RenderLoopAddToBatch(renderer, record.m_SubsetIndex, *channels, matrix, transformType);
            // Runs for objects with an equal state too, so that the next pass starts from
            // SHADOWS_OFF.
            SetNoShadowsKeywords();
            break;
        case ShaderLang::kLightModeForwardAdd:
            // The object is drawn once for each additive light. Only the last light is faded:
            // three lights get 1, 1 and m_LastAddLightFade.
            for (int i = 0; i < block.m_AddLightCount; ++i)
            {
                const float fade = i == block.m_AddLightCount - 1 ? block.m_LastAddLightFade : 1.0f;
                LightManager::SetupForwardAddLight(*block.GetLights()[i], fade);
                // The pass is set again after each light's setup, so that it is applied with the
                // values of that light.
                channels = record.m_Material->SetPassWithShader(state.m_Pass, record.m_Shader, object.m_SubShader);
                if (channels)
                {
                    // One object and one light at a time: never batched.
                    SetObjectTransformOnDevice(matrix, transformType);
                    renderer.Render(record.m_SubsetIndex, *channels);
                }
            }
            break;
        // Passes with other light modes draw nothing.
        default:
            break;
        }
    }
    // The last batch is still waiting here and has to be drawn before the keywords and the stepper
    // are wound up.
    RenderLoopFlushBatch();
    SetNoShadowsKeywords();
    stepper.Finish();
    // Callers get the camera's view matrix back, whatever the steps in between left on the device.
    device.SetViewMatrix(loop.m_WorldToCamera);
}

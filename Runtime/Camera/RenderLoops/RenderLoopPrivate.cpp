// RenderLoopPrivate: records, orders, the loop run, Renderables between objects, lightmap binding,
// the replacement-shader loop. Main thread.
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/shaderlang/Library/IntShader.h"
#include "External/shaderlang/ShaderKeywords.h"

#include <algorithm>

// Turns a camera's visible slots into ordered draws. DoRenderLoop fills an opaque and a
// transparent record queue and hands each to the vertex-lit or forward loop; the helpers here sort
// pass entries, draw Renderables between queues and bind lightmaps. The queue range must be set
// before a run, because RenderableStepper reads it. A static pointer to the innermost live batch
// scope decides whether a draw is held or issued at once. The replacement-shader path gathers and
// sorts entries of its own and draws them directly, without the batcher.
RenderLoop::RenderLoop(Camera& camera)
    : m_Camera(&camera), m_CameraPosition(0.0f, 0.0f, 0.0f), m_Orthographic(false), m_SkipRenderables(false),
      m_FirstQueue(0), m_EndQueue(kQueueTransparentFirst), m_VertexLit(new VertexLitRenderLoop()),
      m_Forward(new ForwardShaderRenderLoop()), m_Temporaries(), m_TemporaryCount(0)
{
    m_WorldToCamera.SetIdentity();
}

RenderLoop::~RenderLoop()
{
}

namespace
{
// The parts both orders compare after queue and distance: first pass, batch key, material index,
// material.
int CompareBatching(const RenderPassData& a, const RenderObjectData& ra, const RenderPassData& b,
                    const RenderObjectData& rb, uint32_t firstPassBit)
{
    const bool firstA = (a.m_Flags & firstPassBit) != 0, firstB = (b.m_Flags & firstPassBit) != 0;
    // Ranks above batch key and material, so an object's later passes come after the first passes
    // of all entries that tie with it so far.
    if (firstA != firstB)
        return firstA ? -1 : 1;
    if (ra.m_StaticBatchKey != rb.m_StaticBatchKey)
        return ra.m_StaticBatchKey < rb.m_StaticBatchKey ? -1 : 1;
    // Inside one static batch the material index is not compared, so passes sharing a material
    // stay together even if their renderers hold it at different indices. With key 0, index 0
    // sorts before index 2; with equal non-zero keys the same pair goes on to the material
    // comparison.
    if (ra.m_StaticBatchKey == 0 && ra.m_MaterialIndex != rb.m_MaterialIndex)
        return ra.m_MaterialIndex < rb.m_MaterialIndex ? -1 : 1;
    if (ra.m_Material != rb.m_Material)
    {
        // Instance IDs rather than addresses order the materials, so the result does not depend on
        // where they were allocated. A null material counts as 0.
        const int idA = ra.m_Material ? ra.m_Material->GetInstanceID() : 0;
        const int idB = rb.m_Material ? rb.m_Material->GetInstanceID() : 0;
        if (idA != idB)
            return idA < idB ? -1 : 1;
    }
    return 0;
}
} // namespace

void SortRenderPasses(std::vector<RenderPassData>& passes, const std::vector<RenderObjectData>& queue, bool opaque,
                      uint32_t firstPassBit)
{
    std::sort(passes.begin(), passes.end(), [&](const RenderPassData& a, const RenderPassData& b) {
        const RenderObjectData& ra = queue[a.m_RecordIndex];
        const RenderObjectData& rb = queue[b.m_RecordIndex];
        if (ra.m_Queue != rb.m_Queue)
            return ra.m_Queue < rb.m_Queue;
        // Transparent entries compare distance before any grouping. Smaller is farther, so an
        // object at -100 draws before one at -25 and blending runs back to front.
        if (!opaque && ra.m_SortDistance != rb.m_SortDistance)
            return ra.m_SortDistance < rb.m_SortDistance;
        if (const int order = CompareBatching(a, ra, b, rb, firstPassBit))
            return order < 0;
        const uint32_t passA = a.m_Flags & 0xFFu, passB = b.m_Flags & 0xFFu;
        if (passA != passB)
            return passA < passB;
        // Opaque entries look at distance only once state grouping ties, and then the nearer goes
        // first: -25 before -100. Nearer surfaces fill the depth buffer early and hide what lies
        // behind them.
        if (opaque && ra.m_SortDistance != rb.m_SortDistance)
            return ra.m_SortDistance > rb.m_SortDistance;
        // std::sort does not keep equal elements in place, so the record index settles the last
        // ties.
        return a.m_RecordIndex < b.m_RecordIndex;
    });
}

// Reads the loop's first queue and the map's beginning once, so the loop's range must be set
// before the stepper is built.
RenderableStepper::RenderableStepper(const RenderLoop& loop)
    : m_Loop(loop), m_CurrentQueue(loop.m_FirstQueue), m_Next(GetRenderManager().GetRenderables().begin())
{
}

void RenderableStepper::StepTo(int queue)
{
    // Held draws come from entries before this step and must reach the device ahead of the
    // Renderables.
    RenderLoopFlushBatch();
    const RenderManager::Renderables& renderables = GetRenderManager().GetRenderables();
    if (!m_Loop.m_SkipRenderables)
    {
        while (m_Next != renderables.end() && m_Next->first <= queue)
        {
            Renderable* renderable = m_Next->second;
            // Advances before the call: a Renderable that takes its own entry out of the map while
            // drawing would otherwise leave the iterator pointing at an erased node.
            ++m_Next;
            renderable->RenderRenderable();
        }
    }
    m_CurrentQueue = queue;
}

void RenderableStepper::Finish()
{
    RenderLoopFlushBatch();
    if (m_Loop.m_SkipRenderables)
        return;
    const RenderManager::Renderables& renderables = GetRenderManager().GetRenderables();
    // If no step was taken, the iterator still stands at the map's beginning, so entries below the
    // run's first queue are passed over undrawn.
    while (m_Next != renderables.end() && m_Next->first < m_Loop.m_FirstQueue)
        ++m_Next;
    // The end is exclusive. With the opaque run's end of 2501, a Renderable at 2500 is drawn here
    // and one at 2501 is left for the transparent run.
    while (m_Next != renderables.end() && m_Next->first < m_Loop.m_EndQueue)
    {
        Renderable* renderable = m_Next->second;
        ++m_Next;
        renderable->RenderRenderable();
    }
}

// The running loop's batcher; a nested run (an on-demand camera render from a Renderable) stacks
// its own over it.
static DynamicBatcher* s_LoopBatcher = nullptr;

RenderLoopBatchScope::RenderLoopBatchScope() : m_Outer(s_LoopBatcher)
{
    s_LoopBatcher = &m_Batcher;
}

RenderLoopBatchScope::~RenderLoopBatchScope()
{
    // The batcher is a member and dies after this body, so its held draws go out now. Only then
    // does the outer run's batcher, or null, take over again.
    m_Batcher.Flush();
    s_LoopBatcher = m_Outer;
}

void RenderLoopAddToBatch(BaseRenderer& renderer, int subsetIndex, const ChannelAssigns& channels,
                          const Matrix4x4f& matrix, int transformType)
{
    if (s_LoopBatcher)
    {
        s_LoopBatcher->Add(renderer, subsetIndex, channels, matrix, transformType);
        return;
    }
    // With no batcher alive nothing sets the transform later, so it goes to the device right
    // before the draw.
    SetObjectTransformOnDevice(matrix, transformType);
    renderer.Render(subsetIndex, channels);
}

void RenderLoopFlushBatch()
{
    if (s_LoopBatcher)
        s_LoopBatcher->Flush();
}

void GetLightmapScaleOffset(const RenderObjectData& record, float out[4])
{
    if (record.m_StaticBatchKey != 0)
    {
        // Scale 1 and offset 0 leave the lightmap coordinates unchanged, and equal values let
        // parts of a batch compare as the same state.
        out[0] = 1.0f, out[1] = 1.0f, out[2] = 0.0f, out[3] = 0.0f;
        return;
    }
    const float* own = record.m_Slot->m_Node->m_Renderer->GetLightmapTilingOffset();
    std::copy(own, own + 4, out);
}

bool HasLightmap(const LightmapSettings* settings, int lightmapIndex)
{
    // A texture ID of 0 stands for no lightmap; SetupLightmaps makes the same test, so pass
    // selection and binding agree.
    return settings && settings->GetLightmapPair(lightmapIndex).m_Lightmap != 0;
}

namespace
{
// An unknown parameter name or a slot without a TexEnv is passed over silently.
void SetBuiltinTextureID(const char* name, uint32_t textureID)
{
    int index = -1;
    if (!FindBuiltinTextureParam(name, index))
        return;
    if (ShaderLang::TexEnv* texEnv = GetGfxDevice().GetBuiltinParams().GetTexEnv(index))
        texEnv->SetTextureInfo(textureID, 1.0f, 1.0f);
}
} // namespace

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const float scaleOffset[4], bool setMatrix)
{
    static const ShaderKeyword s_On = GetShaderKeyword("LIGHTMAP_ON");
    static const ShaderKeyword s_Off = GetShaderKeyword("LIGHTMAP_OFF");
    ShaderKeywordSet& keywords = GetShaderKeywordSet();
    const LightmapPair pair = settings ? settings->GetLightmapPair(lightmapIndex) : LightmapPair{0, 0};
    if (pair.m_Lightmap == 0)
    {
        // Both keywords are written on either path, so exactly one of them is enabled afterwards.
        // Textures, vector and matrix from an earlier call stay as they were.
        keywords.Enable(s_Off);
        keywords.Disable(s_On);
        return false;
    }
    keywords.Enable(s_On);
    keywords.Disable(s_Off);
    SetBuiltinTextureID("orvik_Lightmap", pair.m_Lightmap);
    // Black stands in for a missing indirect map, so the texture of an earlier pair does not
    // remain bound.
    SetBuiltinTextureID("orvik_LightmapInd", pair.m_IndirectLightmap ? pair.m_IndirectLightmap : GetBlackTextureID());
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParams();
    int st = -1;
    if (FindBuiltinVectorParam("orvik_LightmapST", st))
        params.SetVector(st, scaleOffset);
    int matrixIndex = -1;
    if (setMatrix && FindBuiltinMatrixParam("orvik_LightmapMatrix", matrixIndex))
    {
        // Scale goes on the diagonal and offset in the fourth column. With {0.5, 0.5, 0.25, 0},
        // coordinate (1, 1) becomes (0.75, 0.5).
        Matrix4x4f& m = params.GetMatrix(matrixIndex);
        m.SetIdentity();
        m.Get(0, 0) = scaleOffset[0];
        m.Get(1, 1) = scaleOffset[1];
        m.Get(0, 3) = scaleOffset[2];
        m.Get(1, 3) = scaleOffset[3];
    }
    return true;
}

// Rebuilds both queues from the visible list on each call, then runs opaque records, skybox and
// transparent records in that order. Slots without a node or renderer are dropped here, which lets
// the loops follow a record's slot to its renderer unchecked.
void DoRenderLoop(Camera& camera, RenderLoop& loop, int renderingPath, VisibleSlotList& visible, bool skipRenderables)
{
    loop.m_Camera = &camera;
    loop.m_WorldToCamera = camera.GetWorldToCameraMatrix();
    loop.m_CameraPosition = camera.GetPosition();
    loop.m_Orthographic = camera.GetOrthographic();
    loop.m_SkipRenderables = skipRenderables;
    loop.m_Opaque.clear();
    loop.m_Transparent.clear();

    const Matrix4x4f& m = loop.m_WorldToCamera;
    const Vector3f& p = loop.m_CameraPosition;
    for (SceneSlot* slot : visible)
    {
        SceneNode* node = slot ? slot->m_Node : nullptr;
        if (node == nullptr || node->m_Renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node->m_Renderer;
        const Vector3f c = node->m_WorldBounds.m_Center;
        // Third row of the view matrix applied to the bounds centre. View space looks down
        // negative z, so a centre 10 units ahead gives z = -10 and a view depth of 10.
        const float z = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
        const Vector3f d = c - p;
        // Both forms grow towards the camera. In perspective the negated squared distance avoids a
        // square root: 5 units away gives -25, 10 units gives -100.
        const float sortDistance = loop.m_Orthographic ? z : -(d.x * d.x + d.y * d.y + d.z * d.z);
        const int count = renderer.GetMaterialCount();
        // The address of the batch mesh data serves as the key, so renderers drawing from the same
        // data share it and null gives 0.
        const intptr_t batchKey = reinterpret_cast<intptr_t>(renderer.GetBatchMeshData());
        for (int i = 0; i < count; ++i)
        {
            Material* material = renderer.GetMaterial(i);
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            RenderObjectData record;
            record.m_Material = material;
            record.m_Queue = static_cast<int16_t>(material->GetRenderQueue());
            record.m_SubsetIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(i));
            record.m_MaterialIndex = i;
            record.m_StaticBatchKey = batchKey;
            record.m_SortDistance = sortDistance;
            record.m_ViewDepth = -z;
            record.m_Slot = slot;
            record.m_Shader = material->GetShader();
            (record.m_Queue <= kQueueOpaqueLast ? loop.m_Opaque : loop.m_Transparent).push_back(record);
        }
    }

    Material* skybox = camera.GetClearFlags() == kClearSkybox ? camera.GetSkyboxMaterial() : nullptr;
    const bool vertexLit = renderingPath == kRenderPathVertex;
    // The range covers 0 to 2500, matching the records that went into the opaque queue.
    loop.m_FirstQueue = 0;
    loop.m_EndQueue = kQueueTransparentFirst;
    if (renderingPath == kRenderPathPrePass)
        ORVIK_LOG_FROM("Pre-pass rendering loop should never happen on this platform!", kLogModeError,
                       "Runtime/Camera/RenderLoops/RenderLoopPrivate");
    else if (vertexLit)
        loop.m_VertexLit->Run(loop, loop.m_Opaque, true);
    else
        loop.m_Forward->Run(loop, loop.m_Opaque, true);
    // Drawn before the transparent run so that transparent surfaces can blend over the sky.
    if (skybox)
        RenderSkybox(skybox, camera);
    loop.m_FirstQueue = kQueueTransparentFirst;
    loop.m_EndQueue = kQueueEnd;
    if (vertexLit)
        loop.m_VertexLit->Run(loop, loop.m_Transparent, false);
    else
        loop.m_Forward->Run(loop, loop.m_Transparent, false);
}

void CleanupAfterRenderLoop(RenderLoop& loop)
{
    for (int i = 0; i < loop.m_TemporaryCount; ++i)
    {
        if (loop.m_Temporaries[i])
            GetRenderBufferManager().ReleaseTempBuffer(loop.m_Temporaries[i]);
        // Clearing each pointer and then the count makes a second call release nothing.
        loop.m_Temporaries[i] = nullptr;
    }
    loop.m_TemporaryCount = 0;
}

void RenderSceneShaderReplacement(VisibleSlotList& visible, Shader* replacement, const std::string& tag)
{
    struct Entry
    {
        float m_Depth;
        int m_SubShader;
        Material* m_Material;
        SceneSlot* m_Slot;
        int m_MaterialIndex;
    };
    Camera* camera = GetRenderManager().GetCurrentCamera();
    // The replacement's parsed shader is checked here because it is dereferenced without a test
    // further down.
    if (camera == nullptr || replacement == nullptr || replacement->GetShaderLangShader() == nullptr)
        return;
    const bool anyTag = tag.empty();
    const int tagID = anyTag ? -1 : GetShaderTagID(tag);
    const Matrix4x4f m = camera->GetWorldToCameraMatrix();
    std::vector<Entry> entries;
    entries.reserve(visible.size());
    for (SceneSlot* slot : visible)
    {
        SceneNode* node = slot ? slot->m_Node : nullptr;
        if (node == nullptr || node->m_Renderer == nullptr)
            continue;
        const Vector3f c = node->m_WorldBounds.m_Center;
        const float depth = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
        BaseRenderer& renderer = *node->m_Renderer;
        for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        {
            Material* material = renderer.GetMaterial(i);
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            int subShader = 0;
            // With a tag, a material takes part only if its own shader carries that tag and the
            // replacement has a subshader with the same value. An empty tag skips the matching and
            // draws every material with subshader 0.
            if (!anyTag)
            {
                Shader* own = material->GetShader();
                ShaderLang::IntShader* parsed = own ? own->GetShaderLangShader() : nullptr;
                const int value = parsed ? parsed->GetTag(tagID, false) : -1;
                if (value < 0)
                    continue;
                subShader = replacement->GetSubShaderWithTagValue(tagID, value);
                if (subShader < 0)
                    continue;
            }
            entries.push_back(Entry{depth, subShader, material, slot, i});
        }
    }
    // Groups by subshader, then nearest first, since view z of -5 is greater than -20. The stable
    // sort keeps ties in visible-list and material order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.m_SubShader != b.m_SubShader)
            return a.m_SubShader < b.m_SubShader;
        return a.m_Depth > b.m_Depth;
    });

    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m);
    int scaleIndex = -1;
    FindBuiltinVectorParam("orvik_Scale", scaleIndex);
    ShaderLang::IntShader& shader = *replacement->GetShaderLangShader();
    for (const Entry& entry : entries)
    {
        device.GetBuiltinParams().SetVector(scaleIndex, 0.0f, 0.0f, 0.0f, 1.0f);
        BaseRenderer& renderer = *entry.m_Slot->m_Node->m_Renderer;
        renderer.ApplyCustomProperties(entry.m_MaterialIndex);
        const int passes = shader.GetSubShader(entry.m_SubShader).GetValidPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            const ChannelAssigns* channels = entry.m_Material->SetPassWithShader(pass, replacement, entry.m_SubShader);
            // Without channels the pass could not be set, so only this pass is left out.
            if (channels == nullptr)
                continue;
            SetObjectTransformOnDevice(entry.m_Slot->m_Matrix, entry.m_Slot->m_TransformType);
            renderer.Render(renderer.GetSubsetIndex(entry.m_MaterialIndex), *channels);
        }
    }
}

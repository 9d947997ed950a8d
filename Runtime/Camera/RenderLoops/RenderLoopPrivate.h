// RenderLoopPrivate: what the render loops share. A camera's RenderLoop gathers every (renderer,
// material) pair of its visible list into an opaque and a transparent queue of records, runs the
// loop of the camera's rendering path over each with the skybox between them, and draws the
// render manager's Renderables at their queue positions. Both record orders are total (queue,
// first pass, batch key, material index, material, pass, distance, record index), so the result
// does not depend on the sort. Every loop draw goes through RenderLoopAddToBatch and
// RenderLoopFlushBatch: the one place to hand draws to a dynamic batcher.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/DynamicBatcher.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseRenderer;
class Camera;
class ChannelAssigns;
class LightmapSettings;
class Material;
class RenderTexture;
class Shader;
struct SceneSlot;

struct RenderObjectData
{
    Material* m_Material;
    int16_t m_Queue;
    uint16_t m_SubsetIndex;
    int32_t m_MaterialIndex;
    intptr_t m_StaticBatchKey; // non-zero while the renderer draws part of a static batch
    float m_SortDistance;      // larger is nearer
    float m_ViewDepth;         // positive in front
    SceneSlot* m_Slot;
    Shader* m_Shader;
};

struct RenderPassData
{
    int32_t m_RecordIndex;
    uint32_t m_Flags; // bits 0-7 the pass index; the rest as the loop keeps them
};

enum
{
    kQueueOpaqueLast = 2500,
    kQueueTransparentFirst = 2501,
    kQueueEnd = 5000,
};

class VertexLitRenderLoop;
class ForwardShaderRenderLoop;

struct RenderLoop
{
    explicit RenderLoop(Camera& camera);
    ~RenderLoop();

    Camera* m_Camera;
    Matrix4x4f m_WorldToCamera;
    Vector3f m_CameraPosition;
    bool m_Orthographic;
    bool m_SkipRenderables;
    int m_FirstQueue;
    int m_EndQueue;
    std::vector<RenderObjectData> m_Opaque;
    std::vector<RenderObjectData> m_Transparent;
    std::unique_ptr<VertexLitRenderLoop> m_VertexLit;
    std::unique_ptr<ForwardShaderRenderLoop> m_Forward;
    RenderTexture* m_Temporaries[8];
    int m_TemporaryCount;
};

void DoRenderLoop(Camera& camera, RenderLoop& loop, int renderingPath, VisibleSlotList& visible, bool skipRenderables);
void CleanupAfterRenderLoop(RenderLoop& loop);

// Sorts the pass entries of queue; firstPassBit marks an object's first selected pass.
void SortRenderPasses(std::vector<RenderPassData>& passes, const std::vector<RenderObjectData>& queue, bool opaque,
                      uint32_t firstPassBit);

// Steps through the render manager's Renderables while a loop run advances through its queues.
class RenderableStepper
{
public:
    explicit RenderableStepper(const RenderLoop& loop);
    // Before an entry of queue q above the current queue: flushes and draws those up to q.
    bool NeedsStep(int queue) const { return queue > m_CurrentQueue; }
    void StepTo(int queue);
    // After the last entry: flushes and draws the rest of the run's range.
    void Finish();

private:
    const RenderLoop& m_Loop;
    int m_CurrentQueue;
    RenderManager::Renderables::const_iterator m_Next;
};

// One loop run's dynamic batcher: while it lives, RenderLoopAddToBatch hands draws to it and
// RenderLoopFlushBatch draws what it holds; it flushes when it ends.
class RenderLoopBatchScope
{
public:
    RenderLoopBatchScope();
    ~RenderLoopBatchScope();
    RenderLoopBatchScope(const RenderLoopBatchScope&) = delete;
    RenderLoopBatchScope& operator=(const RenderLoopBatchScope&) = delete;

private:
    DynamicBatcher m_Batcher;
    DynamicBatcher* m_Outer;
};

// The draw of one object pass: held by the running loop's batcher, or drawn at once outside a run.
void RenderLoopAddToBatch(BaseRenderer& renderer, int subsetIndex, const ChannelAssigns& channels,
                          const Matrix4x4f& matrix, int transformType);
void RenderLoopFlushBatch();

// The object's lightmap scale and offset: identity for static batches, else the renderer's own.
void GetLightmapScaleOffset(const RenderObjectData& record, float out[4]);
// Binds the lightmap pair of index (keywords, textures, scale-offset and, when asked, the matrix);
// false, with LIGHTMAP_OFF set, when the index names no lightmap.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const float scaleOffset[4], bool setMatrix);
bool HasLightmap(const LightmapSettings* settings, int lightmapIndex);

// The camera's visible list drawn with another shader (Camera.h's custom draw step signature).
void RenderSceneShaderReplacement(VisibleSlotList& visible, Shader* replacement, const std::string& tag);

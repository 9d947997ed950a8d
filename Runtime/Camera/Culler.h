// Culler: one per camera, made at the camera's first cull. It collects the culling records the
// camera sees into the camera's visible list and, after the scene walk, sends
// "OnWillRenderObject" to the renderers that want it. Also the rendering-section counter that
// every camera cull and render enters, and the records' life: EnsureCullNode makes or refreshes
// a renderer's record, ReleaseCullNode gives it back to the "SceneSlot" pool.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Matrix4x4f;
struct SceneNode;
struct SceneSlot;
struct Vector3f;
class IntermediateRenderer;

typedef std::vector<SceneSlot*> VisibleSlotList;
typedef std::vector<IntermediateRenderer*> IntermediateRendererList;

class Culler
{
public:
    Culler();
    // Flushes and leaves the global set.
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    // Culls the scene into output (emptied first by the caller). layerOffsets: per layer, added to
    // the far plane's distance (0: the far plane). Refused, with its line, while this culler is
    // already culling.
    static void Cull(Culler& culler, const Vector3f& position, const Matrix4x4f& worldToClip, uint32_t cullingMask,
                     const float layerOffsets[32], const IntermediateRendererList* extraIntermediate,
                     VisibleSlotList& output, bool useOcclusion, uint16_t frameStamp);
    // Empties the culler's output list (warning when it is flushed in the middle of rendering).
    static void Flush(Culler& culler);
    // Every culler, then every record of the scene (with events).
    static void FlushAll();
    // A record that goes back to the pool leaves every culler's lists.
    static void ForgetSlot(SceneSlot* slot);

    bool IsBusy() const { return m_Busy; }

private:
    static void Visit(void* userData, SceneNode& node, bool alreadyTracked, uint16_t frameStamp);

    VisibleSlotList* m_Output;
    VisibleSlotList m_MessageList;
    bool m_Busy;
};

void EnterRenderingSection();
void LeaveRenderingSection();
bool IsInRenderingSection();

// Makes the node's record (became-visible) or refreshes a stale one; stamps it.
void EnsureCullNode(SceneNode& node, uint16_t frameStamp);
// Gives the record back (became-invisible unless its flags hold kSlotReleaseWithoutEvent).
void ReleaseCullNode(SceneNode& node);
// Live records of the "SceneSlot" pool.
int GetLiveSceneSlotCount();
// Gives back every record no cull stamped with frameStamp. Walks the live records, not the
// scene's lists: records of renderers nobody sees cost nothing.
void ReleaseStaleCullNodes(uint16_t frameStamp);

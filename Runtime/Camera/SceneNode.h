// SceneNode and SceneSlot: a renderer's entry in the scene's registry and the pooled culling
// record that exists while the renderer is seen. The render loop reads the record (matrix,
// bounds, flags); its creation and release are the renderer's became-visible and
// became-invisible events.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

class BaseRenderer;
struct SceneNode;

// SceneSlot flag bits.
enum
{
    kSlotReleaseWithoutEvent = 2,
    kSlotMatrixStale = 4,
    kSlotBoundsStale = 8,
};

struct SceneSlot
{
    Matrix4x4f m_Matrix; // the renderer's world matrix
    float m_InvScale;    // 1 / the transform's uniform scale
    AABB m_Bounds;       // in the space of m_Matrix
    SceneNode* m_Node;
    uint16_t m_Flags;
    uint16_t m_FrameStamp; // the cull frame stamp of the last cull that saw it
    uint16_t m_WantsWillRenderObject;
    uint16_t m_TransformType;
    uint32_t m_LiveIndex; // place in the list of live records
};

struct SceneNode
{
    AABB m_WorldBounds;
    SceneSlot* m_Slot = nullptr; // present while the renderer is seen
    BaseRenderer* m_Renderer = nullptr;
    int m_Layer = 0;
    ListNode<SceneNode> m_ListNode{this}; // membership of the scene's dynamic or static list
    int m_PVSIndex = -1;
    int m_CullIndex = -1; // place in the scene's packed cull entries of its list
};

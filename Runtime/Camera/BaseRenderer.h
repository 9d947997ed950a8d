// BaseRenderer: the one interface through which culling and the render loops see anything
// drawable: the scene's renderer components and the one-frame intermediate renderers. It
// carries the renderer's scene node and the data every renderer shares (lightmap index and
// tiling, shadow flags). Lightmap index errors log with the source "Runtime/Camera/BaseRenderer".
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/SceneNode.h"

#include <cstdint>

class ChannelAssigns;
class GameObject;
class Material;
class Mesh;
struct Quaternionf;

class BaseRenderer
{
public:
    // Intermediate renderers have type 7.
    explicit BaseRenderer(int rendererType);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one subset.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    // Writes the renderer's own property values over the material of that slot before it draws;
    // true when it did (the pass must then be set again).
    virtual bool ApplyCustomProperties(int materialIndex) { return false; }
    virtual void GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation) = 0;
    virtual void GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal) = 0;
    virtual void GetLocalToWorldMatrix(Matrix4x4f& matrix) = 0;
    // Bounds for culling.
    virtual void GetWorldAABB(AABB& bounds) = 0;
    virtual void GetLocalAABB(AABB& bounds) = 0;
    // False while the renderer has nothing to bound (a mesh renderer without a mesh): its bounds
    // are then a point, which fitting code must not take for the object's size.
    virtual bool HasLocalBounds() const { return true; }
    // Refreshes the culling record: kSlotMatrixStale the matrix (and transform type and inverse
    // scale), kSlotBoundsStale the bounds.
    virtual void UpdateRenderNode(SceneSlot& slot, int staleFlags) = 0;
    virtual void BecameVisible() {}
    virtual void BecameInvisible() {}
    virtual int GetLayer() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    // Material index to subset index.
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual const void* GetBatchMeshData() const { return nullptr; }
    // The mesh a mesh renderer (type 1) draws, for the dynamic batcher; none for other kinds.
    virtual Mesh* GetMeshUsedForRendering() { return nullptr; }
    // The game object that receives "OnWillRenderObject"; none for intermediate renderers.
    virtual GameObject* GetOwnerGameObject() const { return nullptr; }

    bool IsVisibleInScene() const { return m_SceneNode.m_Slot != nullptr; }
    SceneNode& GetSceneNode() { return m_SceneNode; }
    const SceneNode& GetSceneNode() const { return m_SceneNode; }

    // 255 (none) reads as -1.
    int GetLightmapIndex() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    // -1 and 0..255 are stored as their low byte; others log and store none.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    const float* GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const float tilingOffset[4]);

    int GetRendererType() const { return m_RendererType; }
    bool GetCastShadows() const { return m_CastShadows != 0; }
    void SetCastShadows(bool cast) { m_CastShadows = cast ? 1 : 0; }
    bool GetReceiveShadows() const { return m_ReceiveShadows != 0; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive ? 1 : 0; }

    // Leaves the scene (nothing when not in it); a renderer that was seen gets BecameInvisible.
    void RemoveFromScene();
    // The same without BecameInvisible: for a renderer being destroyed, which must send no
    // messages (a derived part is already gone, and in a bulk deletion its game object may be).
    void LeaveSceneSilently();

private:
    // Leaves the scene; true when the renderer was seen.
    bool LeaveScene();

protected:
    SceneNode m_SceneNode;
    float m_LightmapTilingOffset[4]; // scale x, scale y, offset x, offset y
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    uint8_t m_CastShadows;
    uint8_t m_ReceiveShadows;
};

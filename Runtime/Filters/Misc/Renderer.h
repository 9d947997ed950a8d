// Renderer: the component base of everything a game object draws. It is the scene's view of the
// component (BaseRenderer) and keeps the material slots, the sub-mesh each slot draws, and the
// static-batch root. Scene membership is lazy: a change marks the renderer dirty and the
// DirtyRenderers pass of the player loop brings it into the scene; leaving is immediate.
//
// Threads: main thread only (the dirty list and the identity transform are unguarded globals).
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BaseRenderer.h"

#include <cstdint>
#include <vector>

class Transform;

// The serialized element type of the material slots; the material class lives above this layer.
struct MaterialReferenceTag
{
    static const char* GetClassStringStatic() { return "Material"; }
};

class Renderer : public Component, public BaseRenderer
{
    ORVIK_DECLARE_OBJECT(Renderer, Component)

    std::vector<PPtr<MaterialReferenceTag>> m_Materials;
    std::vector<uint32_t> m_SubsetIndices; // empty: slot i draws sub-mesh i; else a static-batch member
    PPtr<Transform> m_StaticBatchRoot;     // null: the batch is in world space
    ORVIK_DECLARE_TRANSFER(Renderer)

public:
    Renderer(BaseAllocator* allocator, ObjectCreationMode mode, int rendererType);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void ResetForAddedComponent() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(DeactivateMode mode) override;

    // Scene membership.
    bool ShouldBeInScene() const;
    // Renderable (it has something to draw) and its game object active; enabled or not.
    bool IsRenderableAndActive() const { return m_Renderable && IsActive(); }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    void SetVisible(bool renderable);
    void SetDirty(bool dirty);
    virtual void UpdateSceneRegistration();
    static void UpdateAllDirtyRenderers();
    void BoundsChanged();
    void TransformChanged();
    void LayerChanged();

    // Material slots and the sub-mesh each draws.
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override;
    void SetMaterialCount(int count);
    void SetMaterial(PPtr<Material> material, int slot);
    // This renderer's own copy of the slot's material (of the default material for an empty
    // slot), made and stored in the slot on first ask; the slot list grows to reach the slot.
    Material* GetInstantiatedMaterial(int slot);
    int GetSubsetIndex(int index) const override;
    virtual void SetSubsetIndex(int slot, int subMesh);
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    bool IsPartOfStaticBatch() const { return !m_SubsetIndices.empty(); }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // The game object's transform; for a static-batch member its root's, or the identity
    // transform when the root is gone.
    Transform& GetRenderTransform() const;
    // Made once at graphics start, destroyed at engine clean-up.
    static void CreateIdentityTransform();
    static void DestroyIdentityTransform();

    void GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation) override;
    void GetLocalToWorldAndInverse(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal) override;
    void GetLocalToWorldMatrix(Matrix4x4f& matrix) override;
    void GetWorldAABB(AABB& bounds) override;
    void UpdateRenderNode(SceneSlot& slot, int staleFlags) override;
    void BecameVisible() override;
    void BecameInvisible() override;
    int GetLayer() const override;
    GameObject* GetOwnerGameObject() const override { return GetGameObjectPtr(); }

    // The animation that claimed this renderer for visibility culling, or null. It hears through
    // the hooks (installed by the animation class) when the renderer becomes visible, when it
    // becomes invisible or leaves the scene, and when it is destroyed.
    Object* GetCullingAnimation() const { return m_CullingAnimation; }
    void SetCullingAnimation(Object* animation) { m_CullingAnimation = animation; }
    typedef void (*AnimationVisibilityHook)(Object& animation);
    typedef void (*AnimationRendererGoneHook)(Object& animation, Renderer& renderer);
    static void SetAnimationCullingHooks(AnimationVisibilityHook becameVisible, AnimationVisibilityHook visibilityLost,
                                         AnimationRendererGoneHook destroyed);

protected:
    ~Renderer() override;

private:
    ListNode<Renderer> m_DirtyNode{this};
    bool m_BoundsDirty = false;
    bool m_LayerDirty = false;
    bool m_Enabled = true;
    bool m_Renderable = true;
    Object* m_CullingAnimation = nullptr;

    void TellCullingAnimationVisibilityLost();
};

// Transform: the component every game object has. It holds the object's position, rotation and
// scale relative to its parent and links the game objects of a scene into a tree. World values
// are not stored: each query walks the parent chain. Only the full local-to-world matrix is
// cached, per transform, and every change clears the caches below it while "OnTransformChanged"
// goes to the components of the changed game object and of every game object under it.
//
// Threads: main thread only; nothing is locked. Path lookups share one process-wide recursion
// counter.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/TransformChange.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageIdentifier;
struct MessageData;

// Scale classification of a transform (of its local scale) and, ORed, of a parent chain.
enum TransformType
{
    kNoScaleTransform = 1,
    kUniformScaleTransform = 2,
    kNonUniformScaleTransform = 4,
    kNegativeScaleTransform = 8, // a component at or below 0; on a matrix query: the world matrix mirrors
};

// Scale components closer than this count as equal (and as 1).
constexpr float kTransformTypeTolerance = 1e-4f;

// The TransformType of a local scale.
int ComputeTransformType(const Vector3f& scale);

class Transform;
typedef std::vector<LazyPPtr<Transform>> TransformList;

class Transform : public Component
{
    ORVIK_DECLARE_OBJECT(Transform, Component)

    Quaternionf m_LocalRotation; // kept normalised by every setter except the raw ones
    Vector3f m_LocalPosition;    // in the parent's space, before the parent's scale
    Vector3f m_LocalScale;
    int m_InternalTransformType;          // ComputeTransformType(m_LocalScale), refreshed on every scale write
    TransformList m_Children;             // in child order
    mutable LazyPPtr<Transform> m_Father; // null for a root; mutable: resolving caches the pointer
    // The pose fields, the child list and the parent; every visit ends by recomputing the
    // transform type, so a loaded or copied transform's type matches its scale.
    ORVIK_DECLARE_TRANSFER(Transform)

public:
    // Bits of the "OnTransformChanged" integer parameter.
    static constexpr TransformChangeMask kPositionChanged = TransformChangeMask::FromBits(1); // also every descendant's
    static constexpr TransformChangeMask kRotationChanged = TransformChangeMask::FromBits(2);
    static constexpr TransformChangeMask kScaleChanged = TransformChangeMask::FromBits(8);
    static constexpr TransformChangeMask kAnimatedChanged = TransformChangeMask::FromBits(16);
    static constexpr TransformChangeMask kParentChanged = TransformChangeMask::FromBits(32);
    static constexpr TransformChangeMask kPositionAndRotationChanged = kPositionChanged | kRotationChanged;
    static constexpr TransformChangeMask kPoseChanged = kPositionChanged | kRotationChanged | kScaleChanged;

    // SetParent flags.
    enum
    {
        kWorldPositionStays = 1, // keep the world pose; without it the local values are kept
    };

    Transform(BaseAllocator* allocator, ObjectCreationMode mode);

    // Local values. Each setter sends its change: 1 position, 2 rotation, 11 scale or all three.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation); // normalised (NormalizeSafe) first
    void SetLocalRotationRaw(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Degrees at this boundary, radians inside.
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;

    // World values, computed by walking up the chain on every call.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // Exact without skew; with non-uniform scale under rotation an approximation.
    Vector3f GetLossyScale() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation); // normalised
    void SetRotationRaw(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation); // sends 3 once
    // Store the local values only: no message, and the matrix cache is left as it is.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // World values set without any message, whoever listens (physics writes poses back this way);
    // the matrix caches here and below are cleared.
    void SetPositionSilently(const Vector3f& position);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);

    Vector3f TransformPoint(const Vector3f& point) const;
    // A scale component of magnitude 1e-5 or less maps to 0 instead of dividing by it.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const; // rotation only
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // Turn about a world-space axis (resp. one in the parent's space) through the own position.
    // An axis of squared length at most 1e-5 changes and sends nothing.
    void RotateAround(const Vector3f& worldAxis, float radians);
    void RotateAroundLocal(const Vector3f& localAxis, float radians);

    // Matrices. The queries that return flags return the chain's TransformType bits: 2 is
    // dropped when 4 is set, and 8 stays only when the world matrix mirrors.
    int GetLocalToWorldMatrix(Matrix4x4f& out); // the one cached value
    Matrix4x4f GetLocalToWorldMatrixByValue();
    Matrix4x4f GetWorldToLocalMatrix() const; // from the inverse local steps; not cached
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    int GetLocalToWorldMatrixNoScaleWithType(Matrix4x4f& out) const;
    // The full matrix and the product of the x scales; with non-uniform scale in the chain the
    // matrix without scale and a scale of 1. Neither reads nor writes the cache.
    int GetLocalToWorldMatrixUniformScale(Matrix4x4f& out, float& scale) const;
    // The scale-and-skew part of the world matrix when the chain has any scale (resp. non-uniform
    // scale), identity otherwise.
    int GetWorldScaleMatrix(Matrix4x4f& out);
    int GetNonUniformWorldScaleMatrix(Matrix4x4f& out);
    Matrix3x3f GetWorldRotationAndScale() const;
    // Chooses the diagonal local scale that brings the world rotation-and-scale closest to
    // `target`. Under an ancestor with a zero scale component no scale can, and the local scale
    // is kept. Sends 11.
    void SetWorldRotationAndScale(const Matrix3x3f& target);

    // Hierarchy.
    // Re-parents (null: to the root). Refuses, changing nothing, a parent that is this transform
    // or one of its descendants, and (with an error) a prefab template on either side. With
    // kWorldPositionStays the world pose is kept and 32 is sent after the pose setters' own
    // messages; otherwise the local values stay and 43 is sent.
    bool SetParent(Transform* parent, int flags = kWorldPositionStays);
    Transform* GetParent() const { return m_Father.Resolve(); }
    Transform& GetRoot();
    bool IsChildOf(const Transform& other) const; // other is this transform or an ancestor
    int GetDepth() const;                         // 0 for a root
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index);             // null out of range
    int FindChildIndex(const Transform* child); // -1 when absent
    // Drops this transform from its parent's child list and nothing else (m_Father stays).
    void DetachFromParentList();
    // Re-parents every child to the root, keeping its world pose; a child that refuses (a prefab
    // template) stays.
    void DetachChildren();
    // The transform at `path` below this one: child names joined by '/', each matched whole
    // (case-sensitive, first child of the name only); ".." is the parent, a leading '/' searches
    // from the top of the scene. Null when nothing matches.
    Transform* FindByPath(const char* path);
    // Sends to this game object, then depth first in child order to all below it.
    void SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data);
    // For tests and the reader: the child list as it is, references unresolved.
    TransformList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* parent) { m_Father = parent; }

    // Change notification.
    // Clears the caches and sends "OnTransformChanged" with `mask` to this game object's
    // components (when its message mask asks for it), then with mask | 1 down the tree.
    void SendTransformChanged(TransformChangeMask mask);
    // The hot scripting calls in one step. The world pose can be read (resp. changed) silently
    // when that touches only objects in memory and runs no message handler: every link followed
    // is resolved and, for a change, no game object here or below takes "OnTransformChanged"
    // (its mask known); scripts skip the runtime's wrapper state switch only then. In that case
    // they do what GetPosition, GetRotation, SetPosition, SetRotation and
    // SetLocalRotation(GetLocalRotation() * EulerToQuaternion(radians)) do, with the same
    // results, and answer true; otherwise they change nothing and answer false. A silent change
    // has no one to tell, so it only clears the caches below.
    bool TryGetPositionSilently(Vector3f& position) const;
    bool TryGetRotationSilently(Quaternionf& rotation) const;
    bool TrySetPositionSilently(const Vector3f& position);
    bool TrySetRotationSilently(const Quaternionf& rotation);
    bool TryRotateLocalEulerSilently(const Vector3f& radians);
    // This transform and all below it; sends nothing. Inline for the common leaf.
    void ClearCachedMatrices()
    {
        m_HasCachedLocalToWorld = 0;
        if (!m_Children.empty())
            ClearChildrenCachedMatrices();
    }
    void RecalculateTransformType();
    int GetTransformType() const { return m_InternalTransformType; }

    // The pose fields for the animation binding, which writes them directly and then sends the
    // change itself; and its mark: 1 on transforms an animation's curves drive.
    Quaternionf* GetLocalRotationPtrInternal() { return &m_LocalRotation; }
    Vector3f* GetLocalPositionPtrInternal() { return &m_LocalPosition; }
    Vector3f* GetLocalScalePtrInternal() { return &m_LocalScale; }
    uint8_t GetAnimatedMark() const { return m_AnimatedMark; }
    void SetAnimatedMark(uint8_t mark) { m_AnimatedMark = mark; }

    // Object and component operations.
    void AfterLoad(AfterLoadMode mode) override; // caches cleared; unless read from a file, sends 11
    // Non-finite pose floats become 0, the rotation is normalised, a transform whose parent
    // chain comes back to it is detached from its parent (logged), the parent is made to list
    // this transform, and child entries that cannot be loaded, name another parent or repeat an
    // earlier entry are dropped (logging each).
    void CheckConsistency() override;
    void Reset() override; // identity pose; no message
    int GetSupportedMessagesMask() const override;

protected:
    // Frees the child list; the links of parent and children are not touched (destroying a
    // hierarchy cuts it from its parent first and releases the children itself).
    ~Transform() override {}

private:
    // Local point of the parent's space (the value itself for a root).
    Vector3f ParentInverseTransformPoint(const Vector3f& point) const;
    Quaternionf ParentInverseRotation(const Quaternionf& rotation) const;
    Matrix4x4f GetLocalMatrix() const; // TR for type 1, else TRS
    // The local matrices multiplied from the root down to this one; visit(ancestor) is called for
    // each ancestor on the way up, for the facts the caller gathers with the product.
    template <class Visit> Matrix4x4f MultiplyLocalMatricesToRoot(Visit visit) const;
    // The negative-scale test of the matrix queries.
    int FinishMatrixFlags(int flags) const;
    // True when following the parents from this transform comes back to it.
    bool IsOnParentLoop() const;
    // Drops every child entry after the first for the same child (logging each).
    void RemoveRepeatedChildren();
    void ClearChildrenCachedMatrices();
    bool IsPoseChangeSilent(Transform*& parent, bool& leaf);
    template <class Change> bool ChangePoseSilently(Change change);
    // What SendTransformChanged does with no one to tell: clear the caches here and below.
    void ClearCachesAfterSilentChange(bool leaf);
    // Calls step(parent) from the parent up to the root; false at the first link not yet resolved.
    template <class Step> bool ForEachResolvedParent(Step step) const;

    Matrix4x4f m_CachedLocalToWorld;
    int m_CachedTransformType;
    uint8_t m_HasCachedLocalToWorld; // 1 = m_CachedLocalToWorld and its flags are valid
    uint8_t m_AnimatedMark;
};

// Lookup among the active game objects (tagged list, then untagged): the path begins with a
// game object's whole name, followed by '/' and a path below its transform or by nothing. A
// leading '/' restricts the search to top-level transforms. Only active game objects are found.
Transform* FindActiveTransformByPath(const char* path);

// The transform of a game object, or null.
Transform* GetTransformOf(GameObject& gameObject);

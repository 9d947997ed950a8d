// Transform. Main thread only.
//
// Loops over m_Children go by index and re-read the size: message receivers may re-parent or
// destroy transforms while a change travels down the tree.
#include "Runtime/Graphics/Transform.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

ORVIK_IMPLEMENT_CLASS(Transform);

namespace
{
const float kDegToRad = 0.017453294f;
const float kRadToDeg = 57.295776f;
// Below this a scale component is not divided by: the inverse maps it to 0.
const float kInverseScaleEpsilon = 1e-5f;
// RotateAround ignores axes whose squared length is at most this.
const float kMinSqrAxisLength = 1e-5f;
// Deeper path lookups give up (paths through ".." and '/' can bounce between transforms).
const int kMaxFindByPathDepth = 2000;

int s_FindByPathDepth = 0;

inline float InverseSafe(float s)
{
    return std::fabs(s) > kInverseScaleEpsilon ? 1.0f / s : 0.0f;
}

inline Vector3f InverseSafe(const Vector3f& s)
{
    return Vector3f(InverseSafe(s.x), InverseSafe(s.y), InverseSafe(s.z));
}

inline bool IsFinite(float f)
{
    return std::isfinite(f);
}

// The rotation-and-scale of a local step: R(q) · S(s).
Matrix3x3f RotationAndScale(const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix3x3f m = QuaternionToMatrix3x3(rotation);
    Matrix3x3f s;
    s.SetScale(scale);
    m *= s;
    return m;
}

// Counts nested FindByPath calls for as long as it lives.
struct FindByPathDepthGuard
{
    FindByPathDepthGuard() { ++s_FindByPathDepth; }
    ~FindByPathDepthGuard() { --s_FindByPathDepth; }
};
} // namespace

int ComputeTransformType(const Vector3f& scale)
{
    const float x = scale.x, y = scale.y, z = scale.z;
    if (std::fabs(x - y) < kTransformTypeTolerance && std::fabs(y - z) < kTransformTypeTolerance)
    {
        if (std::fabs(x - 1.0f) < kTransformTypeTolerance)
            return kNoScaleTransform;
        if (x > 0.0f)
            return kUniformScaleTransform;
        // A uniform scale of zero or below cannot be inverted as one factor.
        return kNonUniformScaleTransform | kNegativeScaleTransform;
    }
    int type = kNonUniformScaleTransform;
    if (x <= 0.0f || y <= 0.0f || z <= 0.0f)
        type |= kNegativeScaleTransform;
    return type;
}

Transform::Transform(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_LocalRotation(Quaternionf::identity()), m_LocalPosition(Vector3f::zero),
      m_LocalScale(Vector3f::one), m_InternalTransformType(kNoScaleTransform), m_CachedTransformType(kNoScaleTransform),
      m_HasCachedLocalToWorld(0), m_AnimatedMark(0)
{
    m_CachedLocalToWorld.SetIdentity();
}

// Local values.

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    SetLocalRotationRaw(NormalizeSafe(rotation));
}

void Transform::SetLocalRotationRaw(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPoseChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPoseChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegToRad));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadToDeg;
}

// World values.

// One step of the world position walk: a point of a child's space in its parent's space.
static inline Vector3f ToParentSpace(const Transform& parent, const Vector3f& point)
{
    return RotateVectorByQuat(parent.GetLocalRotation(), Scale(point, parent.GetLocalScale())) +
           parent.GetLocalPosition();
}

// A world rotation in the space of `parent`: the rotation itself for a root.
static inline Quaternionf WorldToParentRotation(const Transform* parent, const Quaternionf& rotation)
{
    return parent ? Inverse(parent->GetRotation()) * rotation : rotation;
}

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
        position = ToParentSpace(*a, position);
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
        rotation = a->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
    {
        position = ToParentSpace(*a, position);
        rotation = a->m_LocalRotation * rotation;
    }
}

Vector3f Transform::GetLossyScale() const
{
    Matrix3x3f k = QuaternionToMatrix3x3(Inverse(GetRotation()));
    k *= GetWorldRotationAndScale();
    return Vector3f(k.Get(0, 0), k.Get(1, 1), k.Get(2, 2));
}

Vector3f Transform::ParentInverseTransformPoint(const Vector3f& point) const
{
    const Transform* parent = GetParent();
    return parent ? parent->InverseTransformPoint(point) : point;
}

Quaternionf Transform::ParentInverseRotation(const Quaternionf& rotation) const
{
    return WorldToParentRotation(GetParent(), rotation);
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(ParentInverseTransformPoint(position));
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotationRaw(NormalizeSafe(ParentInverseRotation(rotation)));
}

void Transform::SetRotationRaw(const Quaternionf& rotation)
{
    SetLocalRotationRaw(ParentInverseRotation(rotation));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionAndRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = ParentInverseTransformPoint(position);
    m_LocalRotation = NormalizeSafe(ParentInverseRotation(rotation));
}

void Transform::SetPositionSilently(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    ClearCachedMatrices();
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    ClearCachedMatrices();
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* t = this; t; t = t->GetParent())
        p = ToParentSpace(*t, p);
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f p = RotateVectorByQuat(Inverse(m_LocalRotation), ParentInverseTransformPoint(point) - m_LocalPosition);
    if (m_InternalTransformType != kNoScaleTransform)
        p = Scale(p, InverseSafe(m_LocalScale));
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Inverse(GetRotation()), direction);
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    Vector3f axis = InverseTransformDirection(worldAxis);
    if (SqrMagnitude(axis) <= kMinSqrAxisLength)
        return;
    axis = NormalizedCopy(axis);
    m_LocalRotation = Normalize(m_LocalRotation * AxisAngleToQuaternion(axis, radians));
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float radians)
{
    if (SqrMagnitude(localAxis) <= kMinSqrAxisLength)
        return;
    const Vector3f axis = NormalizedCopy(localAxis);
    m_LocalRotation = Normalize(AxisAngleToQuaternion(axis, radians) * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

// Matrices.

Matrix4x4f Transform::GetLocalMatrix() const
{
    Matrix4x4f m;
    if (m_InternalTransformType == kNoScaleTransform)
        m.SetTR(m_LocalPosition, m_LocalRotation);
    else
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m;
}

int Transform::FinishMatrixFlags(int flags) const
{
    if (flags & kNonUniformScaleTransform)
        flags &= ~kUniformScaleTransform;
    if (flags & kNegativeScaleTransform)
    {
        // Only an odd number of negative axes mirrors.
        const Vector3f lossy = GetLossyScale();
        const int negative = (lossy.x < 0.0f) + (lossy.y < 0.0f) + (lossy.z < 0.0f);
        if (negative % 2 == 0)
            flags &= ~kNegativeScaleTransform;
    }
    return flags;
}

template <class Visit> inline Matrix4x4f Transform::MultiplyLocalMatricesToRoot(Visit visit) const
{
    Matrix4x4f world = GetLocalMatrix();
    Matrix4x4f product;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
    {
        MultiplyMatrices4x4(&product, a->GetLocalMatrix(), world);
        world = product;
        visit(*a);
    }
    return world;
}

int Transform::GetLocalToWorldMatrix(Matrix4x4f& out)
{
    if (m_HasCachedLocalToWorld)
    {
        out = m_CachedLocalToWorld;
        return m_CachedTransformType;
    }
    int flags = m_InternalTransformType;
    // The ancestors' caches are not used: this walk must not depend on when they were filled.
    const Matrix4x4f world =
        MultiplyLocalMatricesToRoot([&flags](const Transform& a) { flags |= a.m_InternalTransformType; });
    out = world;
    flags = FinishMatrixFlags(flags);
    m_CachedLocalToWorld = world;
    m_CachedTransformType = flags;
    m_HasCachedLocalToWorld = 1;
    return flags;
}

Matrix4x4f Transform::GetLocalToWorldMatrixByValue()
{
    Matrix4x4f m;
    GetLocalToWorldMatrix(m);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f m;
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != kNoScaleTransform)
    {
        Matrix4x4f scale, scaled;
        scale.SetScale(InverseSafe(m_LocalScale));
        MultiplyMatrices4x4(&scaled, scale, m);
        m = scaled;
    }
    if (const Transform* parent = GetParent())
    {
        Matrix4x4f full;
        MultiplyMatrices4x4(&full, m, parent->GetWorldToLocalMatrix());
        m = full;
    }
    return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

int Transform::GetLocalToWorldMatrixNoScaleWithType(Matrix4x4f& out) const
{
    Vector3f position = m_LocalPosition;
    Quaternionf rotation = m_LocalRotation;
    int flags = m_InternalTransformType;
    for (const Transform* a = GetParent(); a; a = a->GetParent())
    {
        position = ToParentSpace(*a, position);
        rotation = a->m_LocalRotation * rotation;
        flags |= a->m_InternalTransformType;
    }
    out.SetTR(position, rotation);
    return FinishMatrixFlags(flags);
}

int Transform::GetLocalToWorldMatrixUniformScale(Matrix4x4f& out, float& scale) const
{
    int flags = m_InternalTransformType;
    scale = m_LocalScale.x;
    out = MultiplyLocalMatricesToRoot([&](const Transform& a) {
        scale *= a.m_LocalScale.x;
        flags |= a.m_InternalTransformType;
    });
    if (!(flags & kNonUniformScaleTransform))
        return flags;
    flags = FinishMatrixFlags(flags);
    out = GetLocalToWorldMatrixNoScale();
    scale = 1.0f;
    return flags;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f full;
    const int flags = GetLocalToWorldMatrix(full);
    if (flags & (kUniformScaleTransform | kNonUniformScaleTransform))
    {
        MultiplyMatrices4x4(&out, GetWorldToLocalMatrixNoScale(), full);
        out[12] = out[13] = out[14] = 0.0f;
    }
    else
        out.SetIdentity();
    return flags;
}

int Transform::GetNonUniformWorldScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f full;
    const int flags = GetLocalToWorldMatrix(full);
    if (flags & kNonUniformScaleTransform)
    {
        MultiplyMatrices4x4(&out, GetWorldToLocalMatrixNoScale(), full);
        out[12] = out[13] = out[14] = 0.0f;
    }
    else
        out.SetIdentity();
    return flags;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f m = RotationAndScale(m_LocalRotation, m_LocalScale);
    if (const Transform* parent = GetParent())
    {
        Matrix3x3f world = parent->GetWorldRotationAndScale();
        world *= m;
        return world;
    }
    return m;
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& target)
{
    const Vector3f previousScale = m_LocalScale;
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    if (inverse.Invert())
    {
        inverse *= target;
        m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    }
    else
    {
        // An ancestor flattens an axis: no local scale reaches the target, and the failed
        // inverse is all zeros, which would wipe the scale out for good.
        m_LocalScale = previousScale;
    }
    RecalculateTransformType();
    SendTransformChanged(kPoseChanged);
}

// Hierarchy.

bool Transform::SetParent(Transform* parent, int flags)
{
    for (const Transform* t = parent; t; t = t->GetParent())
    {
        if (t == this)
            return false;
    }
    if (IsPrefabTemplate() || (parent && parent->IsPrefabTemplate()))
    {
        ErrorString(
            "Setting the parent of a transform which resides in a prefab is disabled to prevent data corruption.");
        return false;
    }

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    if (Transform* oldParent = GetParent())
    {
        const int index = oldParent->FindChildIndex(this);
        if (index >= 0)
            oldParent->m_Children.erase(oldParent->m_Children.begin() + index);
    }
    if (parent)
    {
        parent->m_Children.push_back(LazyPPtr<Transform>());
        parent->m_Children.back() = this;
    }
    m_Father = parent;

    if (flags & kWorldPositionStays)
    {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        SendTransformChanged(kParentChanged);
    }
    else
        SendTransformChanged(kParentChanged | kPoseChanged);
    ClearCachedMatrices();
    return true;
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->GetParent())
    {
        if (t == &other)
            return true;
    }
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* t = GetParent(); t; t = t->GetParent())
        ++depth;
    return depth;
}

Transform* Transform::GetChild(int index)
{
    if (index < 0 || index >= GetChildrenCount())
        return nullptr;
    return m_Children[index].Resolve();
}

int Transform::FindChildIndex(const Transform* child)
{
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (m_Children[i].Resolve() == child)
            return static_cast<int>(i);
    }
    return -1;
}

void Transform::DetachFromParentList()
{
    Transform* parent = GetParent();
    if (!parent)
        return;
    TransformList& siblings = parent->m_Children;
    // Hierarchies are usually destroyed last child first: try the end before searching.
    if (!siblings.empty() && siblings.back().Resolve() == this)
    {
        siblings.pop_back();
        return;
    }
    const int index = parent->FindChildIndex(this);
    if (index >= 0)
        siblings.erase(siblings.begin() + index);
}

void Transform::DetachChildren()
{
    // Each success removes the entry at `index`; a child that refuses (a prefab template) or an
    // entry that does not name this parent would be met again forever, so it is stepped over.
    for (size_t index = 0; index < m_Children.size();)
    {
        Transform* child = m_Children[index].Resolve();
        if (!child || child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + index);
            continue;
        }
        if (!child->SetParent(nullptr, kWorldPositionStays))
            ++index;
    }
}

Transform* Transform::FindByPath(const char* path)
{
    FindByPathDepthGuard guard;
    if (s_FindByPathDepth > kMaxFindByPathDepth || !path)
        return nullptr;

    if (path[0] == '/')
        return FindActiveTransformByPath(path);

    if (path[0] == '.' && path[1] == '.' && (path[2] == '/' || path[2] == '\0'))
    {
        Transform* parent = GetParent();
        if (path[2] == '\0' || !parent)
            return parent;
        return parent->FindByPath(path + 3);
    }

    const char* slash = std::strchr(path, '/');
    const size_t length = slash ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        GameObject* gameObject = child ? child->GetGameObjectPtr() : nullptr;
        if (!gameObject)
            continue;
        const char* name = gameObject->GetName();
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        // Only the first child of the name is tried.
        return slash ? child->FindByPath(slash + 1) : child;
    }
    return nullptr;
}

void Transform::SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->SendMessageToHierarchy(message, data);
    }
}

// Change notification.

// This game object takes no "OnTransformChanged": its link is resolved and its mask known. A
// mask not yet known (-1) has every bit set, so the one bit test rules it out too.
static inline bool IsGameObjectSilent(const Transform& transform)
{
    if (!transform.IsGameObjectResolved())
        return false;
    const GameObject* gameObject = transform.GetResolvedGameObjectPtr();
    return gameObject == nullptr || (gameObject->GetSupportedMessages() & Component::kWantsTransformChanged) == 0;
}

static bool AreChildrenSilent(Transform& transform);

// The transform and the part below it: links resolved, and no game object that takes the message.
// Most transforms are leaves, which this decides without a call.
static inline bool IsSubtreeSilent(Transform& transform)
{
    return IsGameObjectSilent(transform) && (transform.GetChildrenInternal().empty() || AreChildrenSilent(transform));
}

static bool AreChildrenSilent(Transform& transform)
{
    TransformList& children = transform.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (!children[i].IsResolved())
            return false;
        Transform* child = children[i].GetResolved();
        if (child != nullptr && !IsSubtreeSilent(*child))
            return false;
    }
    return true;
}

// The silent forms check once and then write the value as the setters do. With no listener in the
// subtree SendTransformChanged would only clear each cache, which ClearCachesAfterSilentChange
// does. The links are tested as they are followed, so following one is a plain load.

template <class Step> bool Transform::ForEachResolvedParent(Step step) const
{
    for (const Transform* t = this;;)
    {
        if (!t->m_Father.IsResolved())
            return false;
        const Transform* parent = t->m_Father.GetResolved();
        if (parent == nullptr)
            return true;
        step(*parent);
        t = parent;
    }
}

// Every link up to the root resolved and no listener here or below; hands back the parent
// (resolved by then) and whether this transform is a leaf, so that the change does not look at
// the child list again to clear the caches.
inline bool Transform::IsPoseChangeSilent(Transform*& parent, bool& leaf)
{
    if (!ForEachResolvedParent([](const Transform&) {}) || !IsGameObjectSilent(*this))
        return false;
    parent = m_Father.GetResolved();
    leaf = m_Children.empty();
    return leaf || AreChildrenSilent(*this);
}

inline void Transform::ClearCachesAfterSilentChange(bool leaf)
{
    m_HasCachedLocalToWorld = 0;
    if (!leaf)
        ClearChildrenCachedMatrices();
}

bool Transform::TryGetPositionSilently(Vector3f& position) const
{
    // Most scripted objects are roots, whose world position is the local one.
    if (m_Father.IsResolvedNull())
    {
        position = m_LocalPosition;
        return true;
    }
    Vector3f world = m_LocalPosition;
    if (!ForEachResolvedParent([&world](const Transform& parent) { world = ToParentSpace(parent, world); }))
        return false;
    position = world;
    return true;
}

bool Transform::TryGetRotationSilently(Quaternionf& rotation) const
{
    Quaternionf world = m_LocalRotation;
    if (!ForEachResolvedParent([&world](const Transform& parent) { world = parent.m_LocalRotation * world; }))
        return false;
    rotation = world;
    return true;
}

// The check, one change of the local pose given the resolved parent, and the caches cleared.
template <class Change> inline bool Transform::ChangePoseSilently(Change change)
{
    Transform* parent;
    bool leaf;
    if (!IsPoseChangeSilent(parent, leaf))
        return false;
    change(parent);
    ClearCachesAfterSilentChange(leaf);
    return true;
}

bool Transform::TrySetPositionSilently(const Vector3f& position)
{
    // A silent root leaf, the common case, in a few loads.
    if (m_Father.IsResolvedNull() && m_Children.empty() && IsGameObjectSilent(*this))
    {
        m_LocalPosition = position;
        m_HasCachedLocalToWorld = 0;
        return true;
    }
    return ChangePoseSilently([&](const Transform* parent) {
        m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    });
}

bool Transform::TrySetRotationSilently(const Quaternionf& rotation)
{
    return ChangePoseSilently([&](const Transform* parent) {
        m_LocalRotation = NormalizeSafe(WorldToParentRotation(parent, rotation));
    });
}

bool Transform::TryRotateLocalEulerSilently(const Vector3f& radians)
{
    return ChangePoseSilently(
        [&](const Transform*) { m_LocalRotation = NormalizeSafe(MultiplyByEuler(m_LocalRotation, radians)); });
}

void Transform::SendTransformChanged(TransformChangeMask mask)
{
    m_HasCachedLocalToWorld = 0;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (gameObject->GetSupportedMessages() == -1)
            gameObject->UpdateSupportedMessages();
        // -1 (not known) asks for everything.
        if (gameObject->GetSupportedMessages() & kWantsTransformChanged)
            gameObject->SendMessageToComponents(kOnTransformChanged,
                                                MessageData::FromInt(static_cast<int>(mask.GetBits())));
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->SendTransformChanged(mask | kPositionChanged);
    }
}

void Transform::ClearChildrenCachedMatrices()
{
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->ClearCachedMatrices();
    }
}

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaFlagSetting);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaFlagSetting);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaFlagSetting);
    // Read references stay unresolved until first use: their targets may not be loaded yet.
    transfer.Transfer(m_Children, "m_Children", kMetaFlagsOwnedLink);
    transfer.Transfer(m_Father, "m_Father", kMetaFlagsParentLink);
    RecalculateTransformType();
}
ORVIK_IMPLEMENT_TRANSFER(Transform);

void Transform::RecalculateTransformType()
{
    m_InternalTransformType = ComputeTransformType(m_LocalScale);
}

// Object and component operations.

void Transform::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    ClearCachedMatrices();
    if (mode & kAfterLoadFromFile)
        return; // read from its file: nothing has changed yet
    SendTransformChanged(kPoseChanged);
    RecalculateTransformType();
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    float* pose[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : pose)
    {
        if (!IsFinite(*value))
            *value = 0.0f;
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // Before the parent is made to list this transform: a loop would make every walk over the
    // hierarchy endless.
    if (IsOnParentLoop())
    {
        ErrorStringObject("CheckConsistency: Transform is its own ancestor, detaching it from its parent",
                          GetInstanceID());
        Transform* parent = GetParent();
        const int index = parent->FindChildIndex(this);
        if (index >= 0)
            parent->m_Children.erase(parent->m_Children.begin() + index);
        m_Father = static_cast<Transform*>(nullptr);
    }

    if (Transform* parent = GetParent())
    {
        if (parent->FindChildIndex(this) < 0)
        {
            parent->m_Children.push_back(LazyPPtr<Transform>());
            parent->m_Children.back() = this;
        }
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (!child)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() == this)
        {
            ++i;
            continue;
        }
        ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
        m_Children.erase(m_Children.begin() + i);
    }
    RemoveRepeatedChildren();
}

void Transform::RemoveRepeatedChildren()
{
    // A child listed twice would be destroyed twice with its parent's hierarchy. Sorting a copy
    // keeps the check cheap for roots with thousands of children.
    std::vector<Transform*> sorted;
    sorted.reserve(m_Children.size());
    for (size_t i = 0; i < m_Children.size(); ++i)
        sorted.push_back(m_Children[i].Resolve());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        return;
    std::unordered_set<Transform*> seen;
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (seen.insert(child).second)
        {
            ++i;
            continue;
        }
        ErrorStringObject("CheckConsistency: Transform child is listed twice", child->GetInstanceID());
        m_Children.erase(m_Children.begin() + i);
    }
}

bool Transform::IsOnParentLoop() const
{
    // Two walkers up the chain, one twice as fast: they meet only on a loop, after a number of
    // steps bounded by the chain's length.
    const Transform* slow = this;
    const Transform* fast = this;
    for (;;)
    {
        fast = fast->GetParent();
        if (!fast)
            return false;
        fast = fast->GetParent();
        if (!fast)
            return false;
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    // Whether this transform is on the loop, or only below one (the loop's own transforms are
    // repaired when they are checked).
    const Transform* walker = slow;
    do
    {
        if (walker == this)
            return true;
        walker = walker->GetParent();
    } while (walker != slow);
    return false;
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateTransformType();
}

int Transform::GetSupportedMessagesMask() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->CanHandleMessage(kOnTransformChanged) ? kWantsTransformChanged : 0;
}

// Lookup from the top of the scene.

namespace
{
// The path below one game object: its whole name, then '/' and the rest or nothing.
Transform* FindTransformUnderGameObject(GameObject& gameObject, const char* path, bool topLevelOnly)
{
    const char* name = gameObject.GetName();
    const size_t nameLength = std::strlen(name);
    if (std::strncmp(path, name, nameLength) != 0)
        return nullptr;
    const char* rest = path + nameLength;
    // A longer name that merely begins with this one is another object.
    if (*rest == '/')
        ++rest;
    else if (*rest != '\0')
        return nullptr;

    Transform* transform = GetTransformOf(gameObject);
    if (!transform || (topLevelOnly && transform->GetParent()))
        return nullptr;
    if (*rest == '\0')
        return gameObject.IsActive() ? transform : nullptr;
    Transform* found = transform->FindByPath(rest);
    GameObject* foundObject = found ? found->GetGameObjectPtr() : nullptr;
    return foundObject && foundObject->IsActive() ? found : nullptr;
}

Transform* FindTransformInList(const GameObjectList& list, const char* path, bool topLevelOnly)
{
    for (const GameObjectList::Node* node = list.GetFirst(); node; node = list.GetNextOf(*node))
    {
        if (Transform* found = FindTransformUnderGameObject(*node->GetOwner(), path, topLevelOnly))
            return found;
    }
    return nullptr;
}
} // namespace

Transform* FindActiveTransformByPath(const char* path)
{
    if (!path)
        return nullptr;
    const bool topLevelOnly = path[0] == '/';
    if (topLevelOnly)
        ++path;
    if (path[0] == '\0')
        return nullptr;
    ActiveGameObjectLists lists = GetActiveGameObjectLists();
    if (Transform* found = FindTransformInList(lists.m_Tagged, path, topLevelOnly))
        return found;
    return FindTransformInList(lists.m_Untagged, path, topLevelOnly);
}

Transform* GetTransformOf(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
}

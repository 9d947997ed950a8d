// Curve binding and the one-shot clip sample. Main thread only.
#include "Runtime/Animation/AnimationBinder.h"

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace
{
// BindAttribute and BindCurves compare a CurveID's attribute with these names by exact text, and
// the Make...CurveID functions below put the same names in, so a transform attribute spelled any
// other way does not bind.
const char kRotationAttribute[] = "m_LocalRotation";
const char kPositionAttribute[] = "m_LocalPosition";
const char kScaleAttribute[] = "m_LocalScale";

AnimationBinder* s_Binder = nullptr;

// Computes the hash on first use and stores it in the record, with 0 meaning "not computed yet";
// ComputeHash never returns 0, so one call is enough. Once the field is nonzero, a later change of
// path or attribute is not picked up. The int and uint32_t casts keep the bits unchanged.
template <class Record> uint32_t CachedHash(Record& record, const std::string& attribute, int classID)
{
    if (record.bindingHash == 0)
        record.bindingHash = int(CurveID::ComputeHash(record.path, attribute, classID));
    return uint32_t(record.bindingHash);
}

// Blended or interpolated components need not have unit length, so they are divided by it: (0, 0,
// 0, 2) becomes (0, 0, 0, 1).
Quaternionf NormalizeSafeQuaternion(const Quaternionf& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Near zero length there is no direction to keep and the division would blow up, so the
    // identity rotation is returned.
    if (length < 1e-5f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const float inv = 1.0f / length;
    return Quaternionf(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
}
} // namespace

// Each step shifts in four bits, adds the byte, then folds the top four bits back into bits 4 to 7
// and clears them, so the result stays below 2^28. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
uint32_t ELFHash(const char* text)
{
    uint32_t h = 0;
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p)
    {
        // The sign extension matters for bytes from 0x80 up: a first byte 0xFF adds 0xFFFFFFFF,
        // which folds to 0x0FFFFF0F. Reading bytes as unsigned would change the hash of non-ASCII
        // names.
        h = (h << 4) + uint32_t(int32_t(*p));
        const uint32_t g = h & 0xF0000000u;
        h ^= g | (g >> 24);
    }
    return h;
}

// The script is not part of the hash, and the XOR ignores which text is the path, so different
// curves can share a value. CurveID's operator== compares the fields themselves and tells them
// apart.
uint32_t CurveID::ComputeHash(const std::string& path, const std::string& attribute, int classID)
{
    uint32_t hash = ELFHash(path.c_str()) ^ ELFHash(attribute.c_str()) ^ uint32_t(classID);
    return hash <= 1 ? 2 : hash;
}

// Takes the curve by non-const reference because CachedHash may write the computed hash back into
// it. The same holds for the three functions below.
CurveID MakeRotationCurveID(AnimationClip::QuaternionCurve& curve)
{
    return CurveID(curve.path, kClassIDTransform, kRotationAttribute, 0,
                   CachedHash(curve, kRotationAttribute, kClassIDTransform));
}

CurveID MakePositionCurveID(AnimationClip::Vector3Curve& curve)
{
    return CurveID(curve.path, kClassIDTransform, kPositionAttribute, 0,
                   CachedHash(curve, kPositionAttribute, kClassIDTransform));
}

CurveID MakeScaleCurveID(AnimationClip::Vector3Curve& curve)
{
    return CurveID(curve.path, kClassIDTransform, kScaleAttribute, 0, CachedHash(curve, kScaleAttribute, kClassIDTransform));
}

// Only MonoBehaviour curves carry the script's instance ID; for other classes it is 0, so a stray
// script reference cannot make two otherwise equal IDs differ.
CurveID MakeFloatCurveID(AnimationClip::FloatCurve& curve)
{
    return CurveID(curve.path, curve.classID, curve.attribute,
                   curve.classID == kClassIDMonoBehaviour ? curve.script.GetInstanceID() : 0,
                   CachedHash(curve, curve.attribute, curve.classID));
}

// The type picks the setter. A plain float and a texture rotation ignore the component, while
// colour and scale/offset write just that one component and leave the others as they are. A type
// outside the four material kinds writes nothing.
void WriteMaterialProperty(const MaterialSlot& slot, int type, int propertyID, int component, float value)
{
    // The index is checked on every write, because the renderer's material count may have changed
    // since the curve was bound. This also stops a negative index parsed from an attribute such as
    // "[-1]._Color.r".
    Renderer* renderer = slot.renderer;
    if (!renderer || slot.materialIndex < 0 || slot.materialIndex >= renderer->GetMaterialCount())
        return;
    // The renderer's own copy, so the shared material and other renderers stay as they were.
    Material* material = renderer->GetInstantiatedMaterial(slot.materialIndex);
    if (!material)
        return;
    const ShaderPropertyName name(propertyID);
    if (type == kBindMaterialFloat)
        material->SetFloat(name, value);
    else if (type == kBindMaterialColor)
        material->SetColorComponent(name, component, value);
    else if (type == kBindMaterialUVRotation)
        material->SetTextureRotation(name, value);
    else if (type == kBindMaterialScaleOffset)
        material->SetTextureScaleOffsetComponent(name, component, value);
}

AnimationBinder& AnimationBinder::Get()
{
    if (s_Binder == nullptr)
        s_Binder = new AnimationBinder();
    return *s_Binder;
}

// Drops the cached type trees with the binder. Resetting the pointer lets a later Get build a new
// binder instead of returning a deleted one, and makes a second Destroy harmless.
void AnimationBinder::Destroy()
{
    delete s_Binder;
    s_Binder = nullptr;
}

// Defined here because the header only forward-declares TypeTree, and destroying the map's
// unique_ptrs needs the complete type.
AnimationBinder::~AnimationBinder() {}

// Resets the whole hierarchy, root included, so marks left by an earlier binding do not reach
// CollectAnimatedTransforms.
void AnimationBinder::ClearAnimatedMarks(Transform& root)
{
    root.SetAnimatedMark(0);
    for (int i = 0; i < root.GetChildrenCount(); ++i)
        if (Transform* child = root.GetChild(i))
            ClearAnimatedMarks(*child);
}

// Walks depth first and stops at a marked transform, so the list holds the topmost marked ones
// only. If the root is marked, it is the single entry, whatever is marked below it.
void AnimationBinder::CollectAnimatedTransforms(Transform& root, std::vector<Transform*>& out)
{
    if (root.GetAnimatedMark() != 0)
    {
        out.push_back(&root);
        return;
    }
    for (int i = 0; i < root.GetChildrenCount(); ++i)
        if (Transform* child = root.GetChild(i))
            CollectAnimatedTransforms(*child, out);
}

// Splits the attribute into material index, property name and component. "[2]._Color.g" gives
// index 2, property _Color, colour component 1; without the bracket the index is 0, and without a
// component the property is a plain float. On false, out is left as it was.
bool AnimationBinder::ParseMaterialAttribute(const std::string& attribute, Binding& out)
{
    int materialIndex = 0;
    std::string property = attribute;
    if (!attribute.empty() && attribute[0] == '[')
    {
        const size_t dot = attribute.find('.');
        if (dot == std::string::npos)
            return false;
        // atoi stops at the closing bracket, so "[2]._Color" reads 2.
        materialIndex = std::atoi(attribute.c_str() + 1);
        property = attribute.substr(dot + 1);
    }
    int type = kBindMaterialFloat;
    int component = 0;
    const size_t dot = property.find('.');
    std::string name = property;
    if (dot != std::string::npos)
    {
        name = property.substr(0, dot);
        const std::string word = property.substr(dot + 1);
        // Taken from the whole attribute, because for scale and offset the axis is its last
        // letter: "_MainTex.scale.x" gives component 0 and "_MainTex.offset.y" gives 3.
        const char last = attribute.empty() ? 0 : attribute.back();
        const char first = word.empty() ? 0 : word[0];
        switch (first)
        {
        case 'r':
            // A lone "r" is the red channel; a longer word starting with r means the texture's
            // rotation.
            type = word.size() == 1 ? kBindMaterialColor : kBindMaterialUVRotation;
            break;
        case 'x':
            type = kBindMaterialColor;
            break;
        case 'g':
        case 'y':
            type = kBindMaterialColor;
            component = 1;
            break;
        case 'b':
        case 'z':
            type = kBindMaterialColor;
            component = 2;
            break;
        case 'a':
        case 'w':
            type = kBindMaterialColor;
            component = 3;
            break;
        case 's':
            type = kBindMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            type = kBindMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default:
            return false;
        }
    }
    // Materials have no field address, so the pointer is cleared; callers may reuse a Binding that
    // still holds the previous curve's target.
    out.target = nullptr;
    out.type = type;
    out.materialIndex = materialIndex;
    out.propertyID = ShaderPropertyName(name.c_str()).index;
    out.component = component;
    return true;
}

// Turns an attribute into an address and a write type. Transforms give pointers to their own
// position, scale or rotation, materials go through the attribute grammar, and other classes are
// looked up in a type tree. On false, out may already be partly filled, so callers must not use
// it.
bool AnimationBinder::BindAttribute(int classID, Object& component, const std::string& attribute, Binding& out)
{
    out.targetObject = &component;
    if (classID == kClassIDTransform)
    {
        Transform& transform = static_cast<Transform&>(component);
        if (attribute == kPositionAttribute)
            out.target = transform.GetLocalPositionPtrInternal(), out.type = kBindTransformPosition;
        else if (attribute == kScaleAttribute)
            out.target = transform.GetLocalScalePtrInternal(), out.type = kBindTransformScale;
        else if (attribute == kRotationAttribute)
            out.target = transform.GetLocalRotationPtrInternal(), out.type = kBindTransformRotation;
        else
            return false;
        return true;
    }
    // For this class the component passed in is the Renderer that BindCurve found, so targetObject
    // is the renderer and not a material.
    if (classID == kClassIDMaterial)
        return ParseMaterialAttribute(attribute, out);

    std::unique_ptr<TypeTree> scriptTree;
    const TypeTree* tree = nullptr;
    if (classID == kClassIDMonoBehaviour)
    {
        // Built for this one component on each call, since its nodes can point straight into the
        // managed instance. It dies on return; only the field's address outlives it.
        scriptTree.reset(new TypeTree());
        GenerateTypeTree(component, *scriptTree, 0);
        tree = scriptTree.get();
    }
    else
    {
        // One tree serves every component of the class, so only byte offsets are taken from it and
        // added to the component at hand.
        std::unique_ptr<TypeTree>& cached = m_TypeTrees[classID];
        if (!cached)
        {
            cached.reset(new TypeTree());
            GenerateTypeTree(component, *cached, 0);
        }
        tree = cached.get();
    }
    const TypeTree* node = FindTypeTreeChildByPath(*tree, attribute);
    if (node == nullptr)
        return false;
    void* target = nullptr;
    if (node->m_ByteOffset != -1)
        target = reinterpret_cast<char*>(&component) + node->m_ByteOffset;
    else if (classID == kClassIDMonoBehaviour)
    {
        // A script field binds by its storage inside the managed instance.
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        const char* instance = reinterpret_cast<const char*>(behaviour.GetInstance());
        const char* data = static_cast<const char*>(node->m_DirectPtr);
        // The field must start inside the instance's memory. Testing data < instance first keeps
        // the difference from being negative.
        if (instance == nullptr || data == nullptr || data < instance || data - instance >= behaviour.GetInstanceSize())
            return false;
        target = node->m_DirectPtr;
    }
    else
        return false;
    // Only float and bool-like fields can be animated; a UInt8 counts as a bool when it carries
    // the toggle flag.
    if (node->m_Type == "float")
        out.type = kBindFloat;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kMetaFlagToggle)))
        out.type = kBindBool;
    else
        return false;
    out.target = target;
    return true;
}

// Resolves the path to a transform, its game object and then the component. An empty path means
// the root itself, and any step that finds nothing makes the bind fail.
bool AnimationBinder::BindCurve(const CurveID& id, Transform& root, Binding& out)
{
    Transform* transform = &root;
    if (!id.path.empty())
    {
        transform = root.FindByPath(id.path.c_str());
        if (transform == nullptr)
            return false;
    }
    GameObject* gameObject = transform->GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    // A material is not a component, so its curve is bound through the Renderer on the same game
    // object.
    const int findClass = id.classID == kClassIDMaterial ? kClassIDRenderer : id.classID;
    Component* component = id.classID == kClassIDTransform
                               ? transform
                               : gameObject->FindComponentOfClassOrScript(findClass, id.script);
    if (component == nullptr)
        return false;
    return BindAttribute(id.classID, *component, id.attribute, out);
}

// The set must come in with the indexes 0 to size - 1, each used once, since they address both
// bound and byIndex directly. On return bound[i] belongs to the entry with index i.
void AnimationBinder::BindCurves(Transform& root, CurveIDSet& set, std::vector<BoundCurve>& bound,
                                 std::vector<MaterialSlot>& slots, std::vector<Transform*>& transforms,
                                 TransformChangeMask& changeMask)
{
    bound.assign(set.size(), BoundCurve());
    transforms.clear();
    changeMask = TransformChangeMask();
    ClearAnimatedMarks(root);

    // In index order, so material slots and targets come out the same every time.
    std::vector<CurveIDSet::iterator> byIndex(set.size());
    for (auto it = set.begin(); it != set.end(); ++it)
        byIndex[size_t(it->second)] = it;
    bool erased = false;
    for (CurveIDSet::iterator it : byIndex)
    {
        const int index = it->second;
        Binding binding;
        if (!BindCurve(it->first, root, binding))
        {
            // Erasing from an unordered_map invalidates only the erased iterator, so the others
            // held in byIndex stay usable. The renumbering waits until the loop is over.
            set.erase(it);
            erased = true;
            continue;
        }
        if (it->first.classID == kClassIDTransform)
        {
            static_cast<Transform*>(binding.targetObject)->SetAnimatedMark(1);
            if (it->first.attribute == kRotationAttribute)
                changeMask |= Transform::kRotationChanged;
            else if (it->first.attribute == kPositionAttribute)
                changeMask |= Transform::kPositionChanged;
            else if (it->first.attribute == kScaleAttribute)
                changeMask |= Transform::kScaleChanged;
        }
        BoundCurve& curve = bound[size_t(index)];
        curve.target = binding.target;
        curve.type = binding.type;
        curve.propertyID = binding.propertyID;
        curve.component = binding.component;
        curve.targetObject = binding.targetObject;
        // Relies on the enum order: the material kinds are the last values of BoundCurveType.
        if (binding.type >= kBindMaterialFloat)
        {
            MaterialSlot slot;
            slot.materialIndex = binding.materialIndex;
            slot.renderer = static_cast<Renderer*>(binding.targetObject);
            size_t position = 0;
            // Curves on the same renderer and material index share one slot, so _Color.r and
            // _Color.g of one material get the same materialSlot.
            while (position < slots.size() && !(slots[position] == slot))
                ++position;
            if (position == slots.size())
                slots.push_back(slot);
            curve.materialSlot = int(position);
        }
    }

    if (erased)
    {
        if (set.empty())
        {
            bound.clear();
            return;
        }
        // Dense indexes in the old order.
        std::vector<int> remap(bound.size(), -1);
        for (const auto& entry : set)
            remap[size_t(entry.second)] = 0;
        int next = 0;
        // With index 1 of 0 to 3 erased, remap becomes 0, -1, 1, 2 and bound[2] and bound[3] move
        // down one place. next never passes i, so no entry is overwritten before it is read.
        for (size_t i = 0; i < remap.size(); ++i)
            if (remap[i] == 0)
            {
                remap[i] = next;
                bound[size_t(next++)] = bound[i];
            }
        bound.resize(size_t(next));
        for (auto& entry : set)
            entry.second = remap[size_t(entry.second)];
    }
    CollectAnimatedTransforms(root, transforms);
}

namespace
{
// The after-load call after each write of a one-shot sample.
void Touch(Object* object)
{
    if (object != nullptr)
        object->AfterLoad(kAfterLoadDefault);
}
} // namespace

// Binds, evaluates and writes curve by curve. Curves with fewer than two keys are skipped, as are
// those that do not bind.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    // The range also covers the clip's events, so wrapping may use a longer span than the curves
    // alone.
    const float t = WrapAnimationTime(time, range.first, range.second, wrapMode);
    Transform* root = static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
    if (root == nullptr)
        return;
    AnimationBinder& binder = AnimationBinder::Get();
    AnimationBinder::Binding binding;
    for (AnimationClip::QuaternionCurve& curve : clip.GetRotationCurves())
        if (curve.curve.GetKeyCount() >= 2 && binder.BindCurve(MakeRotationCurveID(curve), *root, binding))
        {
            *static_cast<Quaternionf*>(binding.target) = NormalizeSafeQuaternion(curve.curve.Evaluate(t));
            Touch(binding.targetObject);
        }
    for (AnimationClip::Vector3Curve& curve : clip.GetPositionCurves())
        if (curve.curve.GetKeyCount() >= 2 && binder.BindCurve(MakePositionCurveID(curve), *root, binding))
        {
            *static_cast<Vector3f*>(binding.target) = curve.curve.Evaluate(t);
            Touch(binding.targetObject);
        }
    for (AnimationClip::Vector3Curve& curve : clip.GetScaleCurves())
        if (curve.curve.GetKeyCount() >= 2 && binder.BindCurve(MakeScaleCurveID(curve), *root, binding))
        {
            *static_cast<Vector3f*>(binding.target) = curve.curve.Evaluate(t);
            // The written scale can change the transform's type, so it is worked out again before
            // the after-load call.
            static_cast<Transform*>(binding.targetObject)->RecalculateTransformType();
            Touch(binding.targetObject);
        }
    for (AnimationClip::FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.curve.GetKeyCount() < 2 || !binder.BindCurve(MakeFloatCurveID(curve), *root, binding))
            continue;
        const float value = curve.curve.Evaluate(t);
        if (binding.type == kBindFloat)
            *static_cast<float*>(binding.target) = value;
        else if (binding.type == kBindBool)
            *static_cast<uint8_t*>(binding.target) = AnimatedBoolValue(value);
        else
        {
            MaterialSlot slot;
            slot.materialIndex = binding.materialIndex;
            slot.renderer = static_cast<Renderer*>(binding.targetObject);
            WriteMaterialProperty(slot, binding.type, binding.propertyID, binding.component, value);
            // No Touch here: the value went into the renderer's material copy, not into a field of
            // the bound object.
            continue;
        }
        Touch(binding.targetObject);
    }
}

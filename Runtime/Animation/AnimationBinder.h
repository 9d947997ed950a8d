// Curve binding: turns a clip curve's names (path below the animated game object, class ID,
// attribute, script) into a direct write target once, so that every blend writes floats,
// vectors and quaternions straight into transforms, component fields and materials.
//
// CurveID is the identity of an animated property; BoundCurve one write target of an Animation;
// MaterialSlot a (renderer, material index) pair whose per-renderer material copy is fetched at
// write time. AnimationBinder keeps the type trees of the bound classes (scripts excepted) and
// binds; SampleAnimation writes one sample of a clip without an Animation.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Graphics/TransformChange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class Object;
class Renderer;
class Transform;
class TypeTree;

// The ELF (PJW) hash over the bytes, each taken as a signed 8-bit value.
uint32_t ELFHash(const char* text);

struct CurveID
{
    std::string path;
    int classID = 0;
    std::string attribute;
    int script = 0; // instance ID of the script for class 114, else 0
    uint32_t hash = 0;

    CurveID() {}
    CurveID(const std::string& inPath, int inClassID, const std::string& inAttribute, int inScript, uint32_t inHash)
        : path(inPath), classID(inClassID), attribute(inAttribute), script(inScript), hash(inHash)
    {
    }
    // ELFHash(path) ^ ELFHash(attribute) ^ class ID; 0 and 1 are reserved and become 2.
    static uint32_t ComputeHash(const std::string& path, const std::string& attribute, int classID);
    bool operator==(const CurveID& other) const
    {
        return hash == other.hash && classID == other.classID && path == other.path &&
               attribute == other.attribute && script == other.script;
    }
};

struct CurveIDHasher
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};

// CurveID -> dense index.
typedef std::unordered_map<CurveID, int, CurveIDHasher> CurveIDSet;

enum BoundCurveType
{
    kUnbound = 0,
    kBindFloat = 1,
    kBindTransformRotation = 2,
    kBindTransformPosition = 3,
    kBindTransformScale = 4,
    kBindBool = 5,
    kBindMaterialFloat = 6,
    kBindMaterialColor = 7,        // component 0-3: r/x … a/w
    kBindMaterialUVRotation = 8,   // a texture's rotation
    kBindMaterialScaleOffset = 9,  // component 0 scale.x, 1 scale.y, 2 offset.x, 3 offset.y
};

struct BoundCurve
{
    void* target = nullptr;    // the written field; unused for materials
    int materialSlot = 0;      // materials: index into the owner's slot list
    int type = kUnbound;       // BoundCurveType
    int propertyID = 0;        // materials: the shader property's ID, kept whole (built-ins use high bits)
    int component = 0;         // materials: 0-3
    uint32_t stateMask = 0;    // bit i: active state i drives this curve
    Object* targetObject = nullptr;
};

struct MaterialSlot
{
    int materialIndex = 0;
    Renderer* renderer = nullptr;
    bool operator==(const MaterialSlot& other) const
    {
        return materialIndex == other.materialIndex && renderer == other.renderer;
    }
};

// Writes s into the slot's per-renderer material copy by the bound material kind. Nothing when the
// renderer has no material at the index.
void WriteMaterialProperty(const MaterialSlot& slot, int type, int propertyID, int component, float value);

// Binary writes of the bool rule.
inline uint8_t AnimatedBoolValue(float value)
{
    return value > 0.001f || value < -0.001f ? 1 : 0;
}

class AnimationBinder
{
public:
    struct Binding
    {
        void* target = nullptr;
        int type = kUnbound;
        int materialIndex = 0;
        int propertyID = 0;
        int component = 0;
        Object* targetObject = nullptr;
    };

    static AnimationBinder& Get();
    static void Destroy();

    // Binds every entry of the set below `root`; entries that fail are erased and the others
    // renumbered densely in order. Sets the animated marks and collects the animated transforms.
    void BindCurves(Transform& root, CurveIDSet& set, std::vector<BoundCurve>& bound, std::vector<MaterialSlot>& slots,
                    std::vector<Transform*>& transforms, TransformChangeMask& changeMask);
    bool BindCurve(const CurveID& id, Transform& root, Binding& out);
    bool BindAttribute(int classID, Object& component, const std::string& attribute, Binding& out);
    // The material attribute grammar: "[index].property.component"; false when it does not parse.
    static bool ParseMaterialAttribute(const std::string& attribute, Binding& out);

    static void ClearAnimatedMarks(Transform& root);
    static void CollectAnimatedTransforms(Transform& root, std::vector<Transform*>& out);

    ~AnimationBinder();

private:
    std::map<int, std::unique_ptr<TypeTree>> m_TypeTrees; // by class ID; scripts never cached
};

// The CurveID of each clip curve kind, with its cached hash.
CurveID MakeRotationCurveID(AnimationClip::QuaternionCurve& curve);
CurveID MakePositionCurveID(AnimationClip::Vector3Curve& curve);
CurveID MakeScaleCurveID(AnimationClip::Vector3Curve& curve);
CurveID MakeFloatCurveID(AnimationClip::FloatCurve& curve);

// One sample of the clip at `time` (wrapped by `wrapMode`) written into the hierarchy of
// `gameObject`; nothing of the binding remains.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

// The athlete skeleton, body mesh and prefab. See AthleteContent.h.
#include "tools/databuild/AthleteContent.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/MeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <memory>

using json = nlohmann::ordered_json;

namespace athlete
{
const char* const kCameraTarget = "CameraTarget";
const char* const kGroundMark = "GroundMark";
const char* const kBodyMark = "BodyMark";
const char* const kColliderName = "AthleteCollider";
const char* const kRelayScript = "NameMessageRelay";
const float kCameraTargetSide = 1.0f;

namespace
{
const float kDeg2Rad = 3.14159265358979f / 180.0f;

// Left is -x: the athlete faces +z with y up. The hands turn so that their -x runs to the
// fingertips and +y out of the palm, which faces the thigh at rest.
const BoneInfo kBones[kBoneCount] = {
    {"Hips", -1, Vector3f(0, kHipHeight, 0), Vector3f(0, 0, 0)},
    {"Spine", kHips, Vector3f(0, 0.10f, 0), Vector3f(0, 0, 0)},
    {"Chest", kSpine, Vector3f(0, 0.18f, 0), Vector3f(0, 0, 0)},
    {"Neck", kChest, Vector3f(0, 0.23f, 0), Vector3f(0, 0, 0)},
    {"Head", kNeck, Vector3f(0, 0.09f, 0), Vector3f(0, 0, 0)},
    {"LeftShoulder", kChest, Vector3f(-0.04f, 0.19f, 0), Vector3f(0, 0, 0)},
    {"LeftUpperArm", kLeftShoulder, Vector3f(-0.15f, 0, 0), Vector3f(0, 0, 0)},
    {"LeftLowerArm", kLeftUpperArm, Vector3f(0, -kUpperArmLength, 0), Vector3f(0, 0, 0)},
    {"LeftHand", kLeftLowerArm, Vector3f(0, -kForearmLength, 0), Vector3f(0, 180, 90)},
    {"RightShoulder", kChest, Vector3f(0.04f, 0.19f, 0), Vector3f(0, 0, 0)},
    {"RightUpperArm", kRightShoulder, Vector3f(0.15f, 0, 0), Vector3f(0, 0, 0)},
    {"RightLowerArm", kRightUpperArm, Vector3f(0, -kUpperArmLength, 0), Vector3f(0, 0, 0)},
    {"RightHand", kRightLowerArm, Vector3f(0, -kForearmLength, 0), Vector3f(0, 0, 90)},
    {"LeftUpperLeg", kHips, Vector3f(-0.10f, -0.05f, 0), Vector3f(0, 0, 0)},
    {"LeftLowerLeg", kLeftUpperLeg, Vector3f(0, -kThighLength, 0), Vector3f(0, 0, 0)},
    {"LeftFoot", kLeftLowerLeg, Vector3f(0, -kShinLength, 0), Vector3f(0, 0, 0)},
    {"LeftToes", kLeftFoot, Vector3f(0, -0.05f, 0.14f), Vector3f(0, 0, 0)},
    {"RightUpperLeg", kHips, Vector3f(0.10f, -0.05f, 0), Vector3f(0, 0, 0)},
    {"RightLowerLeg", kRightUpperLeg, Vector3f(0, -kThighLength, 0), Vector3f(0, 0, 0)},
    {"RightFoot", kRightLowerLeg, Vector3f(0, -kShinLength, 0), Vector3f(0, 0, 0)},
    {"RightToes", kRightFoot, Vector3f(0, -0.05f, 0.14f), Vector3f(0, 0, 0)},
};
} // namespace

const BoneInfo& GetBone(int bone)
{
    return kBones[bone];
}

std::string BonePath(int bone)
{
    std::string path = kBones[bone].m_Name;
    for (int parent = kBones[bone].m_Parent; parent >= 0; parent = kBones[parent].m_Parent)
        path = std::string(kBones[parent].m_Name) + "/" + path;
    return path;
}

Quaternionf RestRotation(int bone)
{
    return EulerToQuaternion(kBones[bone].m_RestEuler * kDeg2Rad);
}

Vector3f VestColour(float hue)
{
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Vector3f rgb = h < 1 ? Vector3f(1, x, 0)
                   : h < 2 ? Vector3f(x, 1, 0)
                   : h < 3 ? Vector3f(0, 1, x)
                   : h < 4 ? Vector3f(0, x, 1)
                   : h < 5 ? Vector3f(x, 0, 1)
                           : Vector3f(1, 0, x);
    return rgb * 0.85f + Vector3f(0.05f, 0.05f, 0.05f);
}
} // namespace athlete

using namespace athlete;

namespace
{
enum Colour
{
    kSkin,
    kHair,
    kVest,
    kShorts,
    kShoes,
    kColourCount
};
const char* const kColourNames[kColourCount] = {"Skin", "Hair", "Vest", "Shorts", "Shoes"};

struct Look
{
    float m_Build = 1.0f;
    Vector3f m_Colours[kColourCount];
};

// One ring of a tube: its centre, two unit axes across it and the radii along them, and the
// bones that carry it (at most two).
struct Ring
{
    Vector3f m_Centre;
    Vector3f m_U, m_W;
    float m_RadiusU, m_RadiusW;
    int m_Bone0, m_Bone1;
    float m_Weight1; // of m_Bone1; m_Bone0 takes the rest
};

class BodyBuilder
{
public:
    // Rings joined into a closed-around tube; `capStart`/`capEnd` close an end with a rounded
    // pole `capLength` beyond it along the tube's axis.
    void AddTube(int colour, const std::vector<Ring>& rings, int sides, bool capStart, bool capEnd,
                 float capLength = 0.5f)
    {
        const int first = static_cast<int>(m_Positions.size());
        for (const Ring& ring : rings)
        {
            for (int s = 0; s < sides; ++s)
            {
                const float phi = 2.0f * 3.14159265f * static_cast<float>(s) / static_cast<float>(sides);
                const float c = std::cos(phi), sn = std::sin(phi);
                AddVertex(ring.m_Centre + ring.m_U * (c * ring.m_RadiusU) + ring.m_W * (sn * ring.m_RadiusW),
                          NormalizeSafe(ring.m_U * (c / ring.m_RadiusU) + ring.m_W * (sn / ring.m_RadiusW)), ring);
            }
        }
        for (size_t r = 0; r + 1 < rings.size(); ++r)
        {
            for (int s = 0; s < sides; ++s)
            {
                const int a = first + static_cast<int>(r + 1) * sides + s;
                const int b = first + static_cast<int>(r + 1) * sides + (s + 1) % sides;
                const int c = first + static_cast<int>(r) * sides + s;
                const int d = first + static_cast<int>(r) * sides + (s + 1) % sides;
                AddTriangle(colour, a, b, d);
                AddTriangle(colour, a, d, c);
            }
        }
        for (int end = 0; end < 2; ++end)
        {
            if ((end == 0 && !capStart) || (end == 1 && !capEnd) || rings.size() < 2)
                continue;
            const Ring& ring = end == 0 ? rings.front() : rings.back();
            const Ring& next = end == 0 ? rings[1] : rings[rings.size() - 2];
            const Vector3f outward = NormalizeSafe(ring.m_Centre - next.m_Centre);
            const float radius = std::min(ring.m_RadiusU, ring.m_RadiusW);
            const int pole = AddVertex(ring.m_Centre + outward * (radius * capLength), outward, ring);
            const int base = first + (end == 0 ? 0 : static_cast<int>(rings.size() - 1) * sides);
            for (int s = 0; s < sides; ++s)
                AddTriangle(colour, pole, base + s, base + (s + 1) % sides);
        }
    }

    int VertexCount() const { return static_cast<int>(m_Positions.size()); }

    void Commit(Mesh& mesh, const std::vector<Matrix4x4f>& bindPoses) const
    {
        mesh.Clear();
        const int n = static_cast<int>(m_Positions.size());
        mesh.SetVertices(m_Positions.data(), n);
        mesh.SetNormals(m_Normals.data(), n);
        mesh.SetUV(m_UV.data(), n);
        mesh.SetSubMeshCount(kColourCount);
        for (int colour = 0; colour < kColourCount; ++colour)
            mesh.SetTriangles(m_Triangles[colour].data(), static_cast<int>(m_Triangles[colour].size()), colour, false);
        mesh.SetBindposes(bindPoses.data(), static_cast<int>(bindPoses.size()));
        mesh.SetBoneWeights(m_Skin.data(), n);
        mesh.RecalculateBounds();
    }

private:
    int AddVertex(const Vector3f& position, const Vector3f& normal, const Ring& ring)
    {
        m_Positions.push_back(position);
        m_Normals.push_back(normal);
        m_UV.push_back(Vector2f(0.5f + position.x, position.y / 1.8f));
        BoneInfluence influence = {};
        if (ring.m_Weight1 > 0.0f && ring.m_Bone1 != ring.m_Bone0)
        {
            // Heavier bone first.
            const bool swap = ring.m_Weight1 > 0.5f;
            influence.boneIndex[0] = swap ? ring.m_Bone1 : ring.m_Bone0;
            influence.boneIndex[1] = swap ? ring.m_Bone0 : ring.m_Bone1;
            influence.weight[0] = swap ? ring.m_Weight1 : 1.0f - ring.m_Weight1;
            influence.weight[1] = 1.0f - influence.weight[0];
        }
        else
        {
            influence.boneIndex[0] = ring.m_Bone0;
            influence.weight[0] = 1.0f;
        }
        m_Skin.push_back(influence);
        return static_cast<int>(m_Positions.size()) - 1;
    }
    // Front faces clockwise seen from outside: the face's cross product points the way the
    // vertex normals do.
    void AddTriangle(int colour, int a, int b, int c)
    {
        const Vector3f face = Cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
        if (SqrMagnitude(face) == 0.0f)
            return;
        if (Dot(face, m_Normals[a] + m_Normals[b] + m_Normals[c]) < 0.0f)
            std::swap(b, c);
        m_Triangles[colour].insert(m_Triangles[colour].end(),
                                   {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }

    std::vector<Vector3f> m_Positions, m_Normals;
    std::vector<Vector2f> m_UV;
    std::vector<BoneInfluence> m_Skin;
    std::vector<uint32_t> m_Triangles[kColourCount];
};

// Rest world positions of the bones (the root at the origin, no rotation but the hands').
void RestWorld(Vector3f (&positions)[kBoneCount], Quaternionf (&rotations)[kBoneCount])
{
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        const BoneInfo& info = GetBone(bone);
        const Vector3f parentPosition = info.m_Parent < 0 ? Vector3f(0, 0, 0) : positions[info.m_Parent];
        const Quaternionf parentRotation = info.m_Parent < 0 ? Quaternionf(0, 0, 0, 1) : rotations[info.m_Parent];
        positions[bone] = parentPosition + RotateVectorByQuat(parentRotation, info.m_Position);
        rotations[bone] = parentRotation * RestRotation(bone);
    }
}

// Two unit axes across the direction `axis`, with w = u x axis so that every tube winds the same way.
void CrossAxes(const Vector3f& axis, Vector3f& u, Vector3f& w)
{
    const Vector3f helper = std::fabs(axis.x) < 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    u = NormalizeSafe(Cross(axis, helper));
    if (Dot(u, Vector3f(1, 0, 0)) < 0.0f || (std::fabs(u.x) < 1e-4f && u.z < 0.0f))
        u = -u;
    w = Cross(u, axis);
}

// A limb part from `from` to `to`, carried by `bone`; the first `blendStart` of it leans half on
// `parentBone` at its start (the joint over two bones), the last `blendEnd` on `childBone`.
void AddLimb(BodyBuilder& body, int colour, const Vector3f& from, const Vector3f& to, float r0, float r1, int bone,
             int parentBone, int childBone, int rings, int sides, bool capStart, bool capEnd, float flatten = 1.0f)
{
    const Vector3f axis = NormalizeSafe(to - from);
    Vector3f u, w;
    CrossAxes(axis, u, w);
    std::vector<Ring> list;
    for (int i = 0; i < rings; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rings - 1);
        Ring ring;
        ring.m_Centre = from + (to - from) * t;
        ring.m_U = u;
        ring.m_W = w;
        ring.m_RadiusU = r0 + (r1 - r0) * t;
        ring.m_RadiusW = ring.m_RadiusU * flatten;
        ring.m_Bone0 = bone;
        ring.m_Bone1 = bone;
        ring.m_Weight1 = 0.0f;
        if (parentBone >= 0 && t < 0.25f)
        {
            ring.m_Bone1 = parentBone;
            ring.m_Weight1 = 0.5f * (1.0f - t / 0.25f);
        }
        else if (childBone >= 0 && t > 0.75f)
        {
            ring.m_Bone1 = childBone;
            ring.m_Weight1 = 0.5f * (t - 0.75f) / 0.25f;
        }
        list.push_back(ring);
    }
    body.AddTube(colour, list, sides, capStart, capEnd);
}

// The trunk from the crotch to the shoulders: an elliptic tube carried by the hips, spine and
// chest by height, the shorts below the waist and the vest above.
void AddTrunk(BodyBuilder& body, const Vector3f (&bones)[kBoneCount], float build)
{
    struct Level
    {
        float m_Y, m_HalfWidth, m_HalfDepth;
    };
    const Level levels[] = {{0.84f, 0.13f, 0.09f},  {0.92f, 0.165f, 0.11f}, {1.00f, 0.155f, 0.105f},
                            {1.08f, 0.14f, 0.10f},  {1.18f, 0.15f, 0.11f},  {1.28f, 0.165f, 0.12f},
                            {1.38f, 0.175f, 0.115f}, {1.46f, 0.15f, 0.09f}, {1.50f, 0.07f, 0.06f}};
    const float waist = 1.02f;
    auto ringAt = [&](const Level& level)
    {
        Ring ring;
        ring.m_Centre = Vector3f(0, level.m_Y, 0);
        ring.m_U = Vector3f(1, 0, 0);
        ring.m_W = Vector3f(0, 0, 1);
        ring.m_RadiusU = level.m_HalfWidth * build;
        ring.m_RadiusW = level.m_HalfDepth * build;
        // Hips below the spine's base, spine to the chest's base, the chest above, blended near each.
        const float spineY = bones[kSpine].y, chestY = bones[kChest].y;
        ring.m_Bone0 = kHips;
        ring.m_Bone1 = kHips;
        ring.m_Weight1 = 0.0f;
        if (level.m_Y >= chestY + 0.06f)
            ring.m_Bone0 = ring.m_Bone1 = kChest;
        else if (level.m_Y >= chestY - 0.06f)
        {
            ring.m_Bone0 = kSpine;
            ring.m_Bone1 = kChest;
            ring.m_Weight1 = (level.m_Y - (chestY - 0.06f)) / 0.12f;
        }
        else if (level.m_Y >= spineY + 0.04f)
            ring.m_Bone0 = ring.m_Bone1 = kSpine;
        else if (level.m_Y >= spineY - 0.06f)
        {
            ring.m_Bone0 = kHips;
            ring.m_Bone1 = kSpine;
            ring.m_Weight1 = (level.m_Y - (spineY - 0.06f)) / 0.10f;
        }
        return ring;
    };
    std::vector<Ring> shorts, vest;
    for (const Level& level : levels)
    {
        if (level.m_Y <= waist)
            shorts.push_back(ringAt(level));
        if (level.m_Y >= waist - 0.03f)
            vest.push_back(ringAt(level));
    }
    // The shorts' top ring sits just inside the vest's bottom, so no gap shows.
    body.AddTube(kShorts, shorts, 12, true, false);
    body.AddTube(kVest, vest, 12, false, true, 0.3f);
}

void AddHead(BodyBuilder& body, const Vector3f (&bones)[kBoneCount])
{
    const Vector3f neck = bones[kNeck];
    AddLimb(body, kSkin, neck - Vector3f(0, 0.03f, 0), bones[kHead] + Vector3f(0, 0.04f, 0), 0.05f, 0.05f, kNeck, kChest,
            kHead, 3, 8, false, false);
    // A slightly long sphere, a touch deeper than wide, with a small nose so it reads front on.
    const Vector3f centre = bones[kHead] + Vector3f(0, 0.11f, 0.01f);
    const int rings = 9;
    std::vector<Ring> head, hair;
    for (int i = 0; i < rings; ++i)
    {
        const float theta = 3.14159265f * (0.08f + 0.84f * static_cast<float>(i) / static_cast<float>(rings - 1));
        Ring ring;
        ring.m_Centre = centre - Vector3f(0, std::cos(theta) * 0.115f, 0);
        ring.m_U = Vector3f(1, 0, 0);
        ring.m_W = Vector3f(0, 0, -1);
        ring.m_RadiusU = std::sin(theta) * 0.085f;
        ring.m_RadiusW = std::sin(theta) * 0.10f;
        ring.m_Bone0 = ring.m_Bone1 = kHead;
        ring.m_Weight1 = 0.0f;
        head.push_back(ring);
    }
    // The list runs bottom to top with w = -z: reverse the axis order for the winding check,
    // which uses the normals anyway.
    body.AddTube(kSkin, head, 10, true, true, 0.4f);
    // The hair: a cap over the top and the back, tilted so that it ends above the brow in front
    // and at the nape behind (the cap's rings turned about x round the head's centre).
    const float tilt = -32.0f * 3.14159265f / 180.0f;
    auto turn = [&](const Vector3f& v)
    { return Vector3f(v.x, v.y * std::cos(tilt) - v.z * std::sin(tilt), v.y * std::sin(tilt) + v.z * std::cos(tilt)); };
    for (int i = 0; i < 5; ++i)
    {
        const float theta = 3.14159265f * (0.36f + 0.15f * static_cast<float>(i));
        Ring ring;
        ring.m_Centre = centre + turn(Vector3f(0, -std::cos(theta) * 0.122f, 0)) + Vector3f(0, 0.004f, -0.006f);
        ring.m_U = Vector3f(1, 0, 0);
        ring.m_W = turn(Vector3f(0, 0, -1));
        ring.m_RadiusU = std::sin(theta) * 0.095f;
        ring.m_RadiusW = std::sin(theta) * 0.112f;
        ring.m_Bone0 = ring.m_Bone1 = kHead;
        ring.m_Weight1 = 0.0f;
        hair.push_back(ring);
    }
    body.AddTube(kHair, hair, 10, false, true, 0.4f);
    // The nose.
    AddLimb(body, kSkin, centre + Vector3f(0, -0.01f, 0.085f), centre + Vector3f(0, -0.035f, 0.115f), 0.018f, 0.012f,
            kHead, -1, -1, 2, 5, false, true);
}

void AddSide(BodyBuilder& body, const Vector3f (&bones)[kBoneCount], bool left, float build)
{
    const int shoulder = left ? kLeftShoulder : kRightShoulder;
    const int upperArm = left ? kLeftUpperArm : kRightUpperArm;
    const int lowerArm = left ? kLeftLowerArm : kRightLowerArm;
    const int hand = left ? kLeftHand : kRightHand;
    const int upperLeg = left ? kLeftUpperLeg : kRightUpperLeg;
    const int lowerLeg = left ? kLeftLowerLeg : kRightLowerLeg;
    const int foot = left ? kLeftFoot : kRightFoot;
    const int toes = left ? kLeftToes : kRightToes;
    const float side = left ? -1.0f : 1.0f;

    // Shoulder cap, arm, forearm, hand (fingers down, thin across the palm).
    AddLimb(body, kSkin, bones[shoulder] + Vector3f(-0.02f * side, 0.0f, 0), bones[upperArm] + Vector3f(0, -0.06f, 0),
            0.045f * build, 0.05f * build, shoulder, kChest, upperArm, 3, 8, true, false);
    AddLimb(body, kSkin, bones[upperArm], bones[lowerArm], 0.052f * build, 0.042f * build, upperArm, shoulder,
            lowerArm, 4, 8, false, false);
    AddLimb(body, kSkin, bones[lowerArm], bones[hand], 0.042f * build, 0.032f, lowerArm, upperArm, hand, 4, 8, true,
            false);
    AddLimb(body, kSkin, bones[hand], bones[hand] + Vector3f(0, -0.17f, 0), 0.045f, 0.035f, hand, lowerArm, -1, 3, 6,
            false, true, 0.5f);

    // Thigh in the shorts' leg, bare knee and shin, shoe.
    const Vector3f knee = bones[lowerLeg], ankle = bones[foot];
    const Vector3f hip = bones[upperLeg] + Vector3f(0, 0.06f, 0);
    AddLimb(body, kShorts, hip, hip + (knee - hip) * 0.4f, 0.095f * build, 0.088f * build, upperLeg, kHips, -1, 3, 9,
            false, false);
    AddLimb(body, kSkin, hip + (knee - hip) * 0.36f, knee, 0.08f * build, 0.058f * build, upperLeg, -1, lowerLeg, 4, 8,
            false, false);
    AddLimb(body, kSkin, knee, ankle + Vector3f(0, 0.02f, 0), 0.058f * build, 0.038f * build, lowerLeg, upperLeg, foot,
            5, 8, false, false);
    // The shoe from the heel to the toe tip, its sole at the ground.
    const Vector3f heel(ankle.x, 0.045f, ankle.z - 0.06f);
    const Vector3f tip(ankle.x, 0.035f, bones[toes].z + 0.08f);
    Ring back, middle, front;
    for (Ring* ring : {&back, &middle, &front})
    {
        ring->m_U = Vector3f(1, 0, 0);
        ring->m_W = Vector3f(0, 1, 0);
        ring->m_Bone0 = ring->m_Bone1 = foot;
        ring->m_Weight1 = 0.0f;
    }
    back.m_Centre = heel;
    back.m_RadiusU = 0.045f;
    back.m_RadiusW = 0.045f;
    middle.m_Centre = Vector3f(ankle.x, 0.045f, bones[toes].z - 0.02f);
    middle.m_RadiusU = 0.05f;
    middle.m_RadiusW = 0.045f;
    middle.m_Bone1 = toes;
    middle.m_Weight1 = 0.3f;
    front.m_Centre = tip;
    front.m_RadiusU = 0.045f;
    front.m_RadiusW = 0.035f;
    front.m_Bone0 = front.m_Bone1 = toes;
    body.AddTube(kShoes, {back, middle, front}, 8, true, true, 0.6f);
    // The ankle inside the shoe's collar.
    AddLimb(body, kShoes, ankle + Vector3f(0, 0.04f, 0), heel + Vector3f(0, 0.0f, 0.05f), 0.045f, 0.05f, foot, lowerLeg,
            -1, 2, 8, true, false);
}

json ColourJson(const Vector3f& c)
{
    return {{"r", c.x}, {"g", c.y}, {"b", c.z}, {"a", 1.0f}};
}


bool ReadColour(const json& arguments, const char* key, Vector3f& colour, std::string& error)
{
    if (!arguments.contains(key))
        return true;
    const json& value = arguments[key];
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
    {
        error = std::string("\"") + key + "\" must be [r, g, b]";
        return false;
    }
    colour = Vector3f(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    return true;
}

struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};
} // namespace

bool ExpandAthlete(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    if (!arguments.is_object())
    {
        error = "expected the arguments as an object";
        return false;
    }
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
    {
        static const char* const kKnown[] = {"build", "skin", "hair", "shorts", "shoes", "vestHue", "relay", "clips"};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKnown))
        {
            error = "unknown argument \"" + it.key() + "\"";
            return false;
        }
    }
    Look look;
    look.m_Build = arguments.value("build", 1.0f);
    if (!(look.m_Build >= 0.8f && look.m_Build <= 1.2f))
    {
        error = "\"build\" must lie from 0.8 to 1.2";
        return false;
    }
    look.m_Colours[kSkin] = Vector3f(0.85f, 0.64f, 0.5f);
    look.m_Colours[kHair] = Vector3f(0.2f, 0.13f, 0.08f);
    look.m_Colours[kShorts] = Vector3f(0.1f, 0.1f, 0.14f);
    look.m_Colours[kShoes] = Vector3f(0.92f, 0.92f, 0.9f);
    if (!ReadColour(arguments, "skin", look.m_Colours[kSkin], error) ||
        !ReadColour(arguments, "hair", look.m_Colours[kHair], error) ||
        !ReadColour(arguments, "shorts", look.m_Colours[kShorts], error) ||
        !ReadColour(arguments, "shoes", look.m_Colours[kShoes], error))
        return false;
    look.m_Colours[kVest] = VestColour(arguments.value("vestHue", 0.0f));
    // The relay's script class; "" leaves the relays out (content built without the game's scripts).
    const std::string relay = arguments.value("relay", std::string(kRelayScript));

    Vector3f positions[kBoneCount];
    Quaternionf rotations[kBoneCount];
    RestWorld(positions, rotations);

    BodyBuilder body;
    AddTrunk(body, positions, look.m_Build);
    AddHead(body, positions);
    AddSide(body, positions, true, look.m_Build);
    AddSide(body, positions, false, look.m_Build);

    // Bind pose i: the inverse of bone i's rest world matrix times the renderer's, which sits at
    // the root with no turn.
    std::vector<Matrix4x4f> bindPoses(kBoneCount);
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        Matrix4x4f world;
        world.SetTRS(positions[bone], rotations[bone], Vector3f(1, 1, 1));
        InvertAffineMatrix4x4(world, &bindPoses[bone]);
    }
    std::unique_ptr<Mesh, MeshDeleter> mesh(
        static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
    if (mesh == nullptr)
    {
        error = "the Mesh class is not registered";
        return false;
    }
    body.Commit(*mesh, bindPoses);
    json meshFields;
    if (!EncodeMeshFields(*mesh, 0, meshFields, error))
        return false;
    meshFields["m_Name"] = name;

    // Clips the athlete carries itself (a scene's showcase), as references; the first plays.
    const json clips = arguments.value("clips", json::array());
    if (!clips.is_array())
    {
        error = "\"clips\" must list clip references";
        return false;
    }

    ExpandedObjects out(objects);
    const Quaternionf identity(0, 0, 0, 1);
    out.AddGameObject(name, "", Vector3f(0, 0, 0), identity);
    out.AddComponent(name, "Animation",
                     {{"m_Enabled", 1},
                      {"m_Animation", clips.empty() ? json(nullptr) : clips[0]},
                      {"m_Animations", clips},
                      {"m_WrapMode", 0},
                      {"m_PlayAutomatically", true},
                      {"m_AnimatePhysics", true},
                      {"m_AnimateOnlyIfVisible", false}});
    std::vector<std::string> bonePaths(kBoneCount);
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        const BoneInfo& info = GetBone(bone);
        bonePaths[bone] = name + "/" + BonePath(bone);
        out.AddGameObject(bonePaths[bone], info.m_Parent < 0 ? name : bonePaths[info.m_Parent], info.m_Position,
                          RestRotation(bone));
    }
    // Markers: the camera's target at hip height with its y forward, the ground mark at the
    // root, the body mark on the ground below the hips (it moves with them). The races' follow
    // cameras stand and look to the runner's left of the target: a target a metre to the right
    // keeps the runner near the middle of the frame.
    out.AddGameObject(name + "/" + kCameraTarget, name, Vector3f(kCameraTargetSide, kHipHeight, 0),
                      Quaternion::FromToRotation(Vector3f(0, 1, 0), Vector3f(0, 0, 1)));
    out.AddGameObject(name + "/" + kGroundMark, name, Vector3f(0, 0, 0), identity);
    out.AddGameObject(bonePaths[kHips] + "/" + kBodyMark, bonePaths[kHips], Vector3f(0, -kHipHeight, 0), identity);

    // Kinematic capsules on the thighs, shins and trunk; the trunk's child starts inactive.
    struct Part
    {
        int m_Bone;
        float m_Radius, m_Length;
        Vector3f m_Centre;
        bool m_Active;
    };
    const Part parts[] = {
        {kLeftUpperLeg, 0.08f, kThighLength, Vector3f(0, -kThighLength * 0.5f, 0), true},
        {kRightUpperLeg, 0.08f, kThighLength, Vector3f(0, -kThighLength * 0.5f, 0), true},
        {kLeftLowerLeg, 0.06f, kShinLength, Vector3f(0, -kShinLength * 0.5f, 0), true},
        {kRightLowerLeg, 0.06f, kShinLength, Vector3f(0, -kShinLength * 0.5f, 0), true},
        {kSpine, 0.16f, 0.5f, Vector3f(0, 0.15f, 0), false},
    };
    for (const Part& part : parts)
    {
        const std::string path = bonePaths[part.m_Bone] + "/" + kColliderName;
        out.AddGameObject(path, bonePaths[part.m_Bone], part.m_Centre, identity, part.m_Active);
        out.AddComponent(path, "Rigidbody", {{"m_Mass", 10.0f}, {"m_UseGravity", false}, {"m_IsKinematic", true}});
        out.AddComponent(path, "CapsuleCollider",
                         {{"m_IsTrigger", false},
                          {"m_Radius", part.m_Radius},
                          {"m_Height", part.m_Length + 2.0f * part.m_Radius},
                          {"m_Direction", 1},
                          {"m_Center", {{"x", 0}, {"y", 0}, {"z", 0}}}});
        if (!relay.empty())
            out.AddComponent(path, "MonoBehaviour", {{"m_Enabled", 1}}, relay);
    }

    // The body: the skinned mesh and one material per colour, sub-mesh i drawn with material i.
    const std::string bodyPath = name + "/Body";
    out.AddGameObject(bodyPath, name, Vector3f(0, 0, 0), identity);
    json materials = json::array();
    for (int colour = 0; colour < kColourCount; ++colour)
    {
        const std::string material = name + "/" + kColourNames[colour];
        out.AddObject(material, "Material",
                      {{"m_Name", material},
                       {"m_Shader", "Diffuse"},
                       {"m_SavedProperties",
                        {{"m_TexEnvs", json::array()},
                         {"m_Floats", json::array()},
                         {"m_Colors", {{{"first", {{"name", "_Color"}}}, {"second", ColourJson(look.m_Colours[colour])}}}}}}});
        materials.push_back(material);
    }
    json bones = json::array();
    for (const std::string& path : bonePaths)
        bones.push_back(ExpandedObjects::TransformOf(path));
    out.AddObject(name + ":Mesh", "Mesh", meshFields);
    // Clips move the hips metres from the rest pose (run-ups, the bar flight): the bounds follow
    // the skin even while it is out of view, so the body is not culled by stale bounds.
    out.AddComponent(bodyPath, "SkinnedMeshRenderer",
                     {{"m_Enabled", true},
                      {"m_CastShadows", true},
                      {"m_ReceiveShadows", true},
                      {"m_Materials", materials},
                      {"m_Quality", 2},
                      {"m_UpdateWhenOffscreen", true},
                      {"m_Mesh", name + ":Mesh"},
                      {"m_Bones", bones}});
    return out.Finish(error);
}

// The athletes: one skeleton of 21 bones, 1.80 m tall, facing +z with y up, shared by every
// athlete and every clip (curve paths are the same in all), and the "Athlete" expansion that
// yields a whole athlete prefab: the bones, a skinned body of flat-coloured capsules (one
// sub-mesh and one "Diffuse" material per colour), the markers, an empty Animation on the root
// and kinematic capsule colliders with their relays on the legs and trunk.
//
// The names here are the ones the game's scripts use (game/core/scene/ContentNames.cs).
//
// Threads: the data-build tool's one thread.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <nlohmann/json.hpp>

#include <string>

namespace athlete
{
enum Bone
{
    kHips,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kLeftUpperArm,
    kLeftLowerArm,
    kLeftHand,
    kRightShoulder,
    kRightUpperArm,
    kRightLowerArm,
    kRightHand,
    kLeftUpperLeg,
    kLeftLowerLeg,
    kLeftFoot,
    kLeftToes,
    kRightUpperLeg,
    kRightLowerLeg,
    kRightFoot,
    kRightToes,
    kBoneCount
};

struct BoneInfo
{
    const char* m_Name;
    int m_Parent;          // -1: the athlete's root
    Vector3f m_Position;   // rest position in the parent's frame
    Vector3f m_RestEuler;  // rest rotation, degrees, as Quaternion.Euler reads them
};
const BoneInfo& GetBone(int bone);
// "Hips/Spine/Chest": the bone's path below the root, which holds the Animation.
std::string BonePath(int bone);
Quaternionf RestRotation(int bone);

// Rest heights and lengths the motions pose against.
const float kHipHeight = 0.98f;
const float kAnkleHeight = 0.08f;
const float kThighLength = 0.44f;
const float kShinLength = 0.41f;
const float kUpperArmLength = 0.29f;
const float kForearmLength = 0.26f;

// Marker and part names the game's code looks up.
extern const char* const kCameraTarget;
extern const char* const kGroundMark;
extern const char* const kBodyMark;
extern const char* const kColliderName;
extern const char* const kRelayScript;

// The vest's colour for a "vestHue" (0 to 1): a strong, slightly dark colour of the hue; the
// portraits draw the same.
Vector3f VestColour(float hue);
} // namespace athlete

// The "Athlete" expansion. Arguments (all optional): "build" (girth factor, 0.8 to 1.2),
// "skin", "hair", "shorts", "shoes" ([r, g, b]), "vestHue" (0 to 1), "clips" (references to
// animation clips the root's Animation holds, the first one its default).
bool ExpandAthlete(const std::string& name, const nlohmann::ordered_json& arguments, nlohmann::ordered_json& objects,
                   std::string& error);

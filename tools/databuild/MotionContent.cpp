// The athletes' motions: poses, the running gait, leg solving and sampling into clip keys. See
// MotionContent.h.
#include "tools/databuild/MotionContent.h"

#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/ContentExpansions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using json = nlohmann::ordered_json;
using namespace athlete;

namespace
{
const float kMotionPi = 3.14159265358979f;
const float kRad2Deg = 180.0f / kMotionPi;
// Keys of pose timelines per second, and of a gait per cycle: the curves' smooth slopes carry
// the motion between them.
const int kKeysPerSecond = 10;
const int kKeysPerCycle = 16;
const float kCycleLength = 0.66f;

// A pose in a few numbers; the rest of the body follows from them. Angles in degrees: pitch
// positive leans forward (top towards +z), twist turns left about y, arm "forward" swings the arm
// forward and up, "out" raises it sideways, "elbow" bends the forearm forward.
struct PoseSpec
{
    float m_HipsY = kHipHeight, m_HipsZ = 0.0f, m_HipsPitch = 0.0f;
    float m_Spine = 0.0f, m_Chest = 0.0f, m_Twist = 0.0f, m_Head = 0.0f;
    float m_ArmForward[2] = {0, 0}, m_ArmOut[2] = {6, 6}, m_Elbow[2] = {8, 8};
    // The ankle's height and its distance ahead of the hips, and the foot's pitch (toes down).
    float m_AnkleY[2] = {kAnkleHeight, kAnkleHeight}, m_AnkleZ[2] = {0, 0}, m_FootPitch[2] = {0, 0};
    float m_HipsX = 0.0f;
    // How far (0 to 1) the right hand turns so that a held javelin points along m_Aim.
    float m_AimWeight = 0.0f;
    float m_Aim[3] = {0, 0, 1};
};

// The javelin's rotation in the right hand, as the javelin event holds it: its length runs along
// its +y.
const Vector3f kHeldJavelinEuler(70.4050293f, 84.4247818f, 274.0f);

struct NamedPose
{
    const char* m_Name;
    PoseSpec m_Pose;
};

PoseSpec Make(float hipsY, float pitch, float spine, float chest, float head)
{
    PoseSpec pose;
    pose.m_HipsY = hipsY;
    pose.m_HipsPitch = pitch;
    pose.m_Spine = spine;
    pose.m_Chest = chest;
    pose.m_Head = head;
    return pose;
}
PoseSpec Arms(PoseSpec pose, float forwardL, float outL, float elbowL, float forwardR, float outR, float elbowR)
{
    pose.m_ArmForward[0] = forwardL;
    pose.m_ArmOut[0] = outL;
    pose.m_Elbow[0] = elbowL;
    pose.m_ArmForward[1] = forwardR;
    pose.m_ArmOut[1] = outR;
    pose.m_Elbow[1] = elbowR;
    return pose;
}
PoseSpec Feet(PoseSpec pose, float yL, float zL, float pitchL, float yR, float zR, float pitchR)
{
    pose.m_AnkleY[0] = yL;
    pose.m_AnkleZ[0] = zL;
    pose.m_FootPitch[0] = pitchL;
    pose.m_AnkleY[1] = yR;
    pose.m_AnkleZ[1] = zR;
    pose.m_FootPitch[1] = pitchR;
    return pose;
}
PoseSpec Twist(PoseSpec pose, float twist)
{
    pose.m_Twist = twist;
    return pose;
}
// The javelin carried over the shoulder, pointing forward and rising 15 degrees.
PoseSpec Carry(PoseSpec pose)
{
    pose.m_ArmForward[1] = 10.0f;
    pose.m_ArmOut[1] = 80.0f;
    pose.m_Elbow[1] = 120.0f;
    pose.m_AimWeight = 1.0f;
    pose.m_Aim[0] = 0.0f;
    pose.m_Aim[1] = std::sin(15.0f / kRad2Deg);
    pose.m_Aim[2] = std::cos(15.0f / kRad2Deg);
    return pose;
}
PoseSpec Shift(PoseSpec pose, float z)
{
    pose.m_HipsZ = z;
    return pose;
}

PoseSpec BarFlight()
{
    PoseSpec pose = Arms(Make(0, -175, 0, 0, -20), -170, 10, 0, -170, 10, 0);
    const float pitch = pose.m_HipsPitch / kRad2Deg;
    // The body mark hangs kHipHeight below the hips in their frame.
    pose.m_HipsX = -0.3f;
    pose.m_HipsY = 6.0f + kHipHeight * std::cos(pitch);
    pose.m_HipsZ = -5.3f + kHipHeight * std::sin(pitch);
    for (int side = 0; side < 2; ++side)
    {
        pose.m_AnkleY[side] = pose.m_HipsY + 0.75f;
        pose.m_AnkleZ[side] = 0.25f;
    }
    return pose;
}

const std::vector<NamedPose>& Poses()
{
    static const std::vector<NamedPose> poses = {
        {"stand", Make(kHipHeight - 0.005f, 0, 0, 0, 0)},
        {"ready", Arms(Feet(Make(0.93f, 8, 4, 2, 0), kAnkleHeight, 0.12f, 0, kAnkleHeight, -0.12f, 0), 30, 10, 60, 30,
                       10, 60)},
        {"crouch", Arms(Make(0.72f, 30, 15, 5, -10), 40, 10, 30, 40, 10, 30)},
        // Sprint start: on your marks (a knee down) and set (hips up), hands on the ground.
        {"marks", Arms(Feet(Shift(Make(0.52f, 60, 10, 5, 10), -0.3f), 0.10f, 0.30f, 30, 0.12f, -0.12f, 40), -75, 8,
                       0, -75, 8, 0)},
        {"set", Arms(Feet(Shift(Make(0.80f, 70, 8, 4, 10), -0.35f), kAnkleHeight, 0.32f, 15, kAnkleHeight, -0.05f, 25),
                     -82, 8, 0, -82, 8, 0)},
        {"drive", Arms(Feet(Shift(Make(0.88f, 40, 5, 0, 0), 0.1f), 0.35f, 0.3f, 20, kAnkleHeight, -0.45f, 30), -70, 5,
                       90, 50, 5, 90)},
        {"armsUp", Arms(Make(kHipHeight - 0.005f, 0, -4, -4, -10), -20, 150, 10, -20, 150, 10)},
        {"wave", Arms(Make(kHipHeight - 0.005f, 0, -2, 0, -5), 0, 10, 10, -30, 150, 40)},
        {"jump", Arms(Feet(Make(1.12f, -4, -4, 0, -10), 0.24f, 0.02f, 30, 0.24f, -0.02f, 30), -30, 160, 10, -30, 160,
                      10)},
        {"fistPump", Arms(Make(kHipHeight - 0.005f, 0, -5, -3, -10), -60, 20, 120, -40, 60, 150)},
        {"headDown", Arms(Make(kHipHeight - 0.01f, 4, 10, 10, 35), 5, 8, 20, 5, 8, 20)},
        {"handsOnHead", Arms(Make(kHipHeight - 0.01f, 0, -5, -5, -20), -50, 120, 150, -50, 120, 150)},
        {"hunched", Arms(Feet(Make(0.85f, 35, 15, 10, 10), kAnkleHeight, 0.05f, 0, kAnkleHeight, -0.05f, 0), -20, 5,
                         30, -20, 5, 30)},
        {"dip", Arms(Make(0.90f, 30, 20, 10, 10), 30, 0, 20, -40, 0, 20)},
        {"takeOff", Arms(Feet(Make(1.05f, -5, -5, 0, -10), 0.45f, 0.35f, 10, kAnkleHeight + 0.06f, -0.35f, 40), -80, 30,
                         30, -80, 30, 30)},
        {"rise", Arms(Feet(Make(1.45f, -20, -10, -5, -10), 0.80f, 0.20f, 10, 0.75f, -0.2f, 30), -120, 40, 20, -120, 40,
                      20)},
        {"arch", Arms(Feet(Make(2.05f, -80, -25, -15, -30), 1.60f, -0.70f, 30, 1.60f, -0.72f, 30), 20, 60, 20, 20, 60,
                      20)},
        {"descent", Arms(Feet(Make(1.70f, -100, 20, 20, 30), 2.05f, 0.6f, 0, 2.05f, 0.62f, 0), -60, 30, 30, -60, 30,
                         30)},
        {"lie", Arms(Feet(Make(0.15f, -85, 0, 0, 20), 0.16f, 0.80f, -60, 0.16f, 0.80f, -60), 0, 60, 10, 0, 60, 10)},
        {"sit", Arms(Feet(Make(0.14f, -15, 10, 5, 10), kAnkleHeight, 0.72f, -30, kAnkleHeight, 0.70f, -30), -30, 10, 20,
                     -30, 10, 20)},
        {"land", Arms(Feet(Make(0.55f, 40, 20, 10, 10), kAnkleHeight, 0.35f, 0, kAnkleHeight, 0.35f, 0), -80, 10, 20,
                      -80, 10, 20)},
        {"flight", Arms(Feet(Make(1.35f, 10, 0, 0, -5), 0.95f, 0.55f, 0, 0.95f, 0.5f, 0), -140, 20, 10, -140, 20, 10)},
        {"hurdle", Arms(Feet(Make(1.30f, 35, 15, 5, -15), 1.30f, 0.75f, -10, 1.12f, -0.30f, 30), -60, 15, 30, 40, 20,
                        80)},
        {"stumble", Arms(Feet(Make(0.82f, 45, 20, 10, 10), kAnkleHeight, 0.35f, 0, 0.25f, -0.45f, 40), -60, 60, 30, -60,
                         60, 30)},
        // Throws: the right hand carries the implement.
        {"discusReady", Twist(Arms(Feet(Make(0.90f, 10, 5, 0, 0), kAnkleHeight, 0.0f, 0, kAnkleHeight, 0.0f, 0), -20,
                                   70, 20, -10, 80, 10),
                              30)},
        {"discusWind", Twist(Arms(Feet(Make(0.88f, 15, 5, 0, 0), kAnkleHeight, 0.0f, 0, kAnkleHeight, 0.0f, 0), -40, 80,
                                  30, 30, 85, 5),
                             -70)},
        {"discusRelease", Twist(Arms(Feet(Make(0.95f, -5, -5, 0, -10), kAnkleHeight, 0.2f, 0, kAnkleHeight, -0.2f, 20),
                                     20, 60, 30, -40, 85, 5),
                                60)},
        {"shotReady", Arms(Make(0.95f, 5, 0, 0, 0), -60, 40, 60, -20, 80, 150)},
        {"shotCrouch", Twist(Arms(Feet(Make(0.72f, 45, 10, 0, 0), kAnkleHeight, -0.2f, 0, kAnkleHeight, 0.2f, 0), -80, 20,
                                  20, -20, 80, 150),
                             -40)},
        {"shotPut", Twist(Arms(Feet(Make(1.00f, -5, -5, 0, -15), kAnkleHeight, 0.25f, 0, kAnkleHeight + 0.06f, -0.25f,
                                    40),
                               20, 60, 40, -140, 30, 0),
                          40)},
        {"javelinCarry", Carry(Arms(Make(kHipHeight - 0.005f, 0, 0, 0, 0), 0, 20, 40, 10, 80, 120))},
        {"javelinBack", Twist(Arms(Feet(Make(0.92f, -15, -10, 0, -5), kAnkleHeight, 0.3f, 0, kAnkleHeight, -0.3f, 0),
                                   -70, 20, 30, 40, 60, 10),
                              -60)},
        {"javelinThrow", Twist(Arms(Feet(Make(0.95f, 20, 10, 5, 0), kAnkleHeight, 0.35f, 0, kAnkleHeight + 0.05f, -0.35f,
                                         40),
                                    20, 30, 30, -160, 20, 0),
                               30)},
        {"poleCarry", Arms(Make(kHipHeight - 0.005f, 0, 0, 0, 0), -45, 10, 80, -10, 15, 40)},
        {"polePlant", Arms(Feet(Make(1.0f, -5, -5, 0, -10), 0.4f, 0.35f, 10, kAnkleHeight, -0.35f, 30), -160, 10, 0, -170,
                           10, 0)},
        {"poleSwing", Arms(Feet(Make(1.9f, -110, -20, -10, -20), 2.6f, 0.3f, 0, 2.6f, 0.3f, 0), -170, 10, 0, -170, 10,
                           0)},
        // The bar flight starts with the body mark at (-0.3, 6.0, -5.3) from the root: the hips
        // upside down above it.
        {"barFlight", BarFlight()},
        {"poleInvert", Arms(Feet(Make(3.6f, -175, 0, 0, -10), 4.4f, 0.0f, 0, 4.4f, 0.0f, 0), -170, 10, 0, -170, 10, 0)},
    };
    return poses;
}

const PoseSpec* FindPose(const std::string& name)
{
    for (const NamedPose& pose : Poses())
    {
        if (name == pose.m_Name)
            return &pose.m_Pose;
    }
    return nullptr;
}

PoseSpec Blend(const PoseSpec& a, const PoseSpec& b, float t)
{
    // Every member is a float: blend them as one array.
    static_assert(sizeof(PoseSpec) % sizeof(float) == 0, "PoseSpec holds floats only");
    const size_t n = sizeof(PoseSpec) / sizeof(float);
    float fa[n], fb[n], out[n];
    std::memcpy(fa, &a, sizeof(PoseSpec));
    std::memcpy(fb, &b, sizeof(PoseSpec));
    for (size_t i = 0; i < n; ++i)
        out[i] = fa[i] + (fb[i] - fa[i]) * t;
    PoseSpec result;
    std::memcpy(&result, out, sizeof(PoseSpec));
    return result;
}

// Euler keys (degrees) of every bone and the hips' position.
struct Keys
{
    Vector3f m_Euler[kBoneCount];
    Vector3f m_Hips;
};

// The two-bone leg in its own upright plane: the thigh's and knee's pitch that put the ankle at
// (ankleY, ankleZ) from the hip joint at (hipY, hipZ), the knee forward.
void SolveLeg(float hipY, float hipZ, float ankleY, float ankleZ, float& thighForward, float& knee)
{
    const float dz = ankleZ - hipZ, dy = ankleY - hipY;
    const float reach = (kThighLength + kShinLength) * 0.9995f;
    const float d = std::max(std::min(std::sqrt(dz * dz + dy * dy), reach), 0.05f);
    const float direction = std::atan2(dz, -dy);
    const float l1 = kThighLength, l2 = kShinLength;
    const float alpha = std::acos(std::max(-1.0f, std::min(1.0f, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))));
    const float inner = std::acos(std::max(-1.0f, std::min(1.0f, (l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2))));
    thighForward = direction + alpha;
    knee = kMotionPi - inner;
}

Quaternionf LocalRotation(const Keys& keys, int bone)
{
    return EulerToQuaternion(keys.m_Euler[bone] / kRad2Deg);
}

// Turns the right hand (by the pose's aim weight) so that the held javelin points along the aim.
void AimRightHand(const PoseSpec& pose, Keys& keys)
{
    Quaternionf forearm(0, 0, 0, 1);
    for (int bone : {kHips, kSpine, kChest, kRightShoulder, kRightUpperArm, kRightLowerArm})
        forearm = forearm * LocalRotation(keys, bone);
    const Quaternionf hand = forearm * LocalRotation(keys, kRightHand);
    const Vector3f along = RotateVectorByQuat(hand * EulerToQuaternion(kHeldJavelinEuler / kRad2Deg), Vector3f(0, 1, 0));
    const Vector3f aim = NormalizeSafe(Vector3f(pose.m_Aim[0], pose.m_Aim[1], pose.m_Aim[2]));
    const Quaternionf aimed = Quaternion::FromToRotation(along, aim) * hand;
    const Quaternionf local = Slerp(LocalRotation(keys, kRightHand), Inverse(forearm) * aimed, pose.m_AimWeight);
    keys.m_Euler[kRightHand] = QuaternionToEuler(Normalize(local)) * kRad2Deg;
}

Keys Solve(const PoseSpec& pose, float advance)
{
    Keys keys;
    for (int bone = 0; bone < kBoneCount; ++bone)
        keys.m_Euler[bone] = GetBone(bone).m_RestEuler;
    const float hipsZ = pose.m_HipsZ + advance;
    keys.m_Hips = Vector3f(pose.m_HipsX, pose.m_HipsY, hipsZ);
    const float h = pose.m_HipsPitch / kRad2Deg;
    keys.m_Euler[kHips] = Vector3f(pose.m_HipsPitch, 0, 0);
    keys.m_Euler[kSpine] = Vector3f(pose.m_Spine, pose.m_Twist * 0.4f, 0);
    keys.m_Euler[kChest] = Vector3f(pose.m_Chest, pose.m_Twist * 0.6f, 0);
    keys.m_Euler[kNeck] = Vector3f(pose.m_Head * 0.4f, -pose.m_Twist * 0.3f, 0);
    keys.m_Euler[kHead] = Vector3f(pose.m_Head * 0.6f, -pose.m_Twist * 0.3f, 0);
    for (int side = 0; side < 2; ++side)
    {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const int upperArm = side == 0 ? kLeftUpperArm : kRightUpperArm;
        const int lowerArm = side == 0 ? kLeftLowerArm : kRightLowerArm;
        keys.m_Euler[upperArm] = Vector3f(-pose.m_ArmForward[side], 0, sign * pose.m_ArmOut[side]);
        keys.m_Euler[lowerArm] = Vector3f(-pose.m_Elbow[side], 0, 0);

        // The hip joint after the hips' pitch about x.
        const float hipY = pose.m_HipsY - 0.05f * std::cos(h);
        const float hipZ = hipsZ - 0.05f * std::sin(h);
        float thigh = 0.0f, knee = 0.0f;
        SolveLeg(hipY, hipZ, pose.m_AnkleY[side], hipsZ + pose.m_AnkleZ[side], thigh, knee);
        const int upperLeg = side == 0 ? kLeftUpperLeg : kRightUpperLeg;
        const int lowerLeg = side == 0 ? kLeftLowerLeg : kRightLowerLeg;
        const int foot = side == 0 ? kLeftFoot : kRightFoot;
        keys.m_Euler[upperLeg] = Vector3f(-thigh * kRad2Deg - pose.m_HipsPitch, 0, 0);
        keys.m_Euler[lowerLeg] = Vector3f(knee * kRad2Deg, 0, 0);
        // The foot's pitch in the world, whatever the leg above does.
        keys.m_Euler[foot] = Vector3f(pose.m_FootPitch[side] + thigh * kRad2Deg - knee * kRad2Deg, 0, 0);
    }
    if (pose.m_AimWeight > 0.0f)
        AimRightHand(pose, keys);
    return keys;
}

// The running gait at phase p (0 to 1, a stride pair), the hips `forward` metres on.
PoseSpec RunPose(float p, float stride, bool carry)
{
    PoseSpec pose = Make(0.89f + 0.03f * std::cos(4 * kMotionPi * p), 8, 4, 2, -4);
    const float stance = 0.38f;
    for (int side = 0; side < 2; ++side)
    {
        // The right leg lands at phase 0, the left half a cycle later.
        float q = p + (side == 0 ? 0.5f : 0.0f);
        q -= std::floor(q);
        if (q < stance)
        {
            // Planted: the foot runs back under the body at the running speed.
            pose.m_AnkleY[side] = kAnkleHeight;
            pose.m_AnkleZ[side] = stride * (0.42f - q / stance);
            pose.m_FootPitch[side] = 0.0f;
        }
        else
        {
            const float s = (q - stance) / (1.0f - stance);
            const float smooth = 0.5f - 0.5f * std::cos(kMotionPi * s);
            pose.m_AnkleZ[side] = stride * (-0.58f + smooth) - 0.18f * std::sin(kMotionPi * s) * (1.0f - s);
            pose.m_AnkleY[side] = kAnkleHeight + 0.42f * std::pow(std::sin(kMotionPi * s), 1.5f) * (1.0f - 0.3f * s);
            pose.m_FootPitch[side] = 25.0f * std::sin(kMotionPi * s);
        }
        // The arm swings against the leg of its side.
        const float swing = std::cos(2 * kMotionPi * (q - 0.1f));
        pose.m_ArmForward[side] = -45.0f * swing + 5.0f;
        pose.m_Elbow[side] = 85.0f - 15.0f * swing;
        pose.m_ArmOut[side] = 8.0f;
    }
    pose.m_Twist = 8.0f * std::cos(2 * kMotionPi * p);
    return carry ? Carry(pose) : pose;
}

bool Fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}
} // namespace

bool GenerateMotion(const json& arguments, json& fields, std::string& error)
{
    if (!arguments.is_object())
        return Fail(error, "expected the arguments as an object");
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
    {
        static const char* const kKnown[] = {"motion", "length", "loop", "advance", "poses", "stride", "name", "carry"};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKnown))
            return Fail(error, "unknown argument \"" + it.key() + "\"");
    }
    const std::string motion = arguments.value("motion", std::string());
    const float length = arguments.value("length", 1.0f);
    const bool loop = arguments.value("loop", false);
    const float advance = arguments.value("advance", 0.0f);
    const float stride = arguments.value("stride", 1.0f);
    // "carry": "javelin" keeps the javelin over the shoulder while running.
    const bool carry = arguments.value("carry", std::string()) == "javelin";
    if (!(length > 0.0f && length <= 60.0f))
        return Fail(error, "\"length\" must lie above 0 and at most 60 s");

    // The pose timeline of "Pose" and "Idle".
    std::vector<std::pair<float, PoseSpec>> timeline;
    if (motion == "Pose")
    {
        const json& poses = arguments.value("poses", json());
        if (!poses.is_array() || poses.empty())
            return Fail(error, "\"poses\" must list [t, \"pose\"] pairs");
        for (const json& entry : poses)
        {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number() || !entry[1].is_string())
                return Fail(error, "\"poses\" must list [t, \"pose\"] pairs");
            const PoseSpec* pose = FindPose(entry[1].get<std::string>());
            if (pose == nullptr)
                return Fail(error, "no pose named " + entry[1].dump());
            if (!timeline.empty() && entry[0].get<float>() < timeline.back().first)
                return Fail(error, "\"poses\" must be in time order");
            timeline.push_back(std::make_pair(entry[0].get<float>(), *pose));
        }
    }
    else if (motion != "Idle" && motion != "Run")
        return Fail(error, "unknown motion \"" + motion + "\" (Idle, Run or Pose)");

    const float cycles = std::max(1.0f, std::round(length / kCycleLength));
    const int count = motion == "Run" ? static_cast<int>(cycles) * kKeysPerCycle + 1
                                      : std::max(2, static_cast<int>(std::ceil(length * kKeysPerSecond)) + 1);
    std::vector<float> times;
    std::vector<Keys> samples;
    for (int i = 0; i < count; ++i)
    {
        const float t = length * static_cast<float>(i) / static_cast<float>(count - 1);
        const float u = t / length;
        PoseSpec pose;
        if (motion == "Run")
        {
            // Whole cycles: a loop closes.
            pose = RunPose(u * cycles, stride, carry);
        }
        else if (motion == "Idle")
        {
            pose = *FindPose("stand");
            // Breathing and a slow sway.
            pose.m_Chest = -1.5f * std::sin(2 * kMotionPi * u * 2);
            pose.m_Spine = 1.0f * std::sin(2 * kMotionPi * u);
            pose.m_Head = 2.0f * std::sin(2 * kMotionPi * u);
            pose.m_ArmOut[0] = pose.m_ArmOut[1] = 7.0f + 1.5f * std::sin(2 * kMotionPi * u * 2);
        }
        else
        {
            size_t k = 0;
            while (k + 1 < timeline.size() && timeline[k + 1].first <= t)
                ++k;
            if (k + 1 < timeline.size() && timeline[k + 1].first > timeline[k].first && t > timeline[k].first)
            {
                const float s = (t - timeline[k].first) / (timeline[k + 1].first - timeline[k].first);
                pose = Blend(timeline[k].second, timeline[k + 1].second, s * s * (3 - 2 * s));
            }
            else
                pose = timeline[k].second;
        }
        times.push_back(t);
        samples.push_back(Solve(pose, advance * u));
    }
    // A loop ends where it starts.
    if (loop)
    {
        samples.back() = samples.front();
        samples.back().m_Hips.z += advance;
    }

    json rotations = json::array();
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        // No motion bends the toes: they keep their rest pose, uncurved.
        if (bone == kLeftToes || bone == kRightToes)
            continue;
        json keys = json::array();
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const Vector3f& e = samples[i].m_Euler[bone];
            keys.push_back({times[i], e.x, e.y, e.z});
        }
        rotations.push_back({{"path", BonePath(bone)}, {"keys", keys}});
    }
    json positions = json::array();
    {
        json keys = json::array();
        for (size_t i = 0; i < samples.size(); ++i)
            keys.push_back({times[i], samples[i].m_Hips.x, samples[i].m_Hips.y, samples[i].m_Hips.z});
        positions.push_back({{"path", BonePath(kHips)}, {"keys", keys}});
    }
    const json clipArguments = {
        {"sampleRate", 30}, {"wrapMode", loop ? 2 : 0}, {"rotations", rotations}, {"positions", positions}};
    if (!GenerateClip(clipArguments, fields, error))
        return false;
    if (arguments.contains("name"))
        fields["m_Name"] = arguments["name"];
    return true;
}

bool ExpandAnimationSource(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    if (!arguments.is_object() || !arguments.value("clips", json()).is_array() || arguments.size() != 1)
        return Fail(error, "expected the arguments {\"clips\": [{\"name\", motion arguments...}, ...]}");
    ExpandedObjects out(objects);
    json clips = json::array();
    for (const json& clip : arguments["clips"])
    {
        if (!clip.is_object() || !clip.value("name", json()).is_string())
            return Fail(error, "each clip needs a \"name\"");
        const std::string clipName = name + "/" + clip["name"].get<std::string>();
        out.AddObject(clipName, "AnimationClip", {{"m_Name", clip["name"]}}, "Motion", clip);
        clips.push_back(clipName);
    }
    out.AddGameObject(name, "", Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1));
    out.AddComponent(name, "Animation",
                     {{"m_Enabled", 1},
                      {"m_Animation", clips.empty() ? json(nullptr) : clips[0]},
                      {"m_Animations", clips},
                      {"m_PlayAutomatically", false},
                      {"m_AnimatePhysics", true},
                      {"m_AnimateOnlyIfVisible", false}});
    return out.Finish(error);
}

// The athletes' motions: poses, the running gait, leg solving and sampling into clip keys. See
// MotionContent.h.
#include "tools/databuild/MotionContent.h"

#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/ContentExpansions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using json = nlohmann::ordered_json;
using namespace athlete;

namespace
{
const float kMotionPi = 3.14159265358979f;
const float kRad2Deg = 180.0f / kMotionPi;
// Keys of pose timelines per second, and of a gait per cycle: the curves' smooth slopes carry
// the motion between them.
const int kKeysPerSecond = 20;
const int kKeysPerCycle = 24;
const float kCycleLength = 0.66f;

// A pose in a few numbers; the rest of the body follows from them. Angles in degrees: pitch
// positive leans forward (top towards +z), yaw turns the whole body right about y, twist turns
// the trunk right above the hips, arm "forward" swings the arm forward and up, "out" raises it
// sideways, "elbow" bends the forearm forward.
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
    float m_HipsYaw = 0.0f;
    // 0: the ankles are placed in the world (m_AnkleY a height, m_AnkleZ ahead of the hips);
    // 1: relative to the hip joint in the hips' own frame (airborne bodies). Blends between.
    float m_LegsLocal = 0.0f;
    // The pole (vault): 0 none; 1 carried, its grip in the right fist and rising m_PoleAngle
    // above the horizontal ahead; 2 planted at m_PolePivotZ on the ground, leaning m_PoleAngle
    // from the vertical back towards -z, the body hanging from the grip (the hips m_PoleHang
    // from it along the body, m_PoleOff ahead of it).
    float m_PoleMode = 0.0f, m_PoleAngle = 0.0f, m_PolePivotZ = 0.0f, m_PoleHang = 0.0f, m_PoleOff = 0.0f;
    // Carried, the right fist's place from the hips (turned by the yaw, not pitched).
    float m_Grip[3] = {0.2f, 0.08f, 0.1f};
};

// The javelin's rotation in the right hand, as the javelin event holds it: its length runs along
// its +y.
const Vector3f kHeldJavelinEuler(70.4050293f, 84.4247818f, 274.0f);
// Where a fist closes round a bar (the pole) in the hand's frame: -x runs to the fingertips.
const Vector3f kFist(-0.08f, 0.0f, 0.0f);
const float kPoleGrip = 4.1f;
// The lower hand holds the pole this far below the grip.
const float kPoleHands = 0.5f;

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
// Airborne legs: each ankle relative to its hip joint in the hips' frame (y along the trunk, z
// to the front), the foot's pitch against the shin.
PoseSpec Legs(PoseSpec pose, float yL, float zL, float pitchL, float yR, float zR, float pitchR)
{
    pose = Feet(pose, yL, zL, pitchL, yR, zR, pitchR);
    pose.m_LegsLocal = 1.0f;
    return pose;
}
PoseSpec Twist(PoseSpec pose, float twist)
{
    pose.m_Twist = twist;
    return pose;
}
PoseSpec Yaw(PoseSpec pose, float yaw)
{
    pose.m_HipsYaw = yaw;
    return pose;
}
PoseSpec Shift(PoseSpec pose, float z)
{
    pose.m_HipsZ = z;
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
// The pole carried: the right fist low by the hip, the pole rising `angle` degrees ahead.
PoseSpec PoleCarry(PoseSpec pose, float angle, float gripZ = 0.1f)
{
    pose.m_Grip[2] = gripZ;
    pose.m_PoleMode = 1.0f;
    pose.m_PoleAngle = angle;
    return pose;
}
// Hanging from the planted pole: `lean` degrees from the vertical, the pivot `pivotZ` ahead of
// the root; the hips `hang` metres from the grip along the body, `off` ahead of it, the body
// pitched `pitch` (as m_HipsPitch).
PoseSpec PoleHang(float lean, float pivotZ, float hang, float off, float pitch)
{
    PoseSpec pose;
    pose.m_PoleMode = 2.0f;
    pose.m_PoleAngle = lean;
    pose.m_PolePivotZ = pivotZ;
    pose.m_PoleHang = hang;
    pose.m_PoleOff = off;
    pose.m_HipsPitch = pitch;
    return pose;
}
// The swing moves the athlete's root steadily by (kSwingShift, 0, kSwingTravel) from the plant
// to the release, as the swing path does over the clip, so that the body leaves the pole with its
// mark where the bar flight starts it: (-0.3, 6.0, -5.3) from the root. The poles's pivot and the
// body go back by as much as the root has come on at the pose's time (0 to 1), so the pivot stays
// in the box.
const float kSwingTravel = 8.57f;
const float kSwingShift = 0.3f;
PoseSpec SwingHang(float at, float lean, float hang, float off, float pitch)
{
    PoseSpec pose = PoleHang(lean, 3.45f - kSwingTravel * at, hang, off, pitch);
    pose.m_HipsX = -kSwingShift * at;
    return pose;
}
PoseSpec Body(PoseSpec pose, float spine, float chest, float head)
{
    pose.m_Spine = spine;
    pose.m_Chest = chest;
    pose.m_Head = head;
    return pose;
}

PoseSpec BarFlight()
{
    // Upside down above the bar, the body along the vertical, the legs together and up.
    PoseSpec pose = Legs(Arms(Make(0, -178, 0, 0, -20), 175, 10, 0, 175, 10, 0), -0.84f, 0.0f, 20, -0.84f, 0.05f, 20);
    const float pitch = pose.m_HipsPitch / kRad2Deg;
    // The body mark hangs kHipHeight below the hips in their frame.
    pose.m_HipsX = -0.3f;
    pose.m_HipsY = 6.0f + kHipHeight * std::cos(pitch);
    pose.m_HipsZ = -5.3f + kHipHeight * std::sin(pitch);
    return pose;
}
// The javelin held along `rise` degrees above the forward horizontal.
PoseSpec Aim(PoseSpec pose, float rise)
{
    pose.m_AimWeight = 1.0f;
    pose.m_Aim[0] = 0.0f;
    pose.m_Aim[1] = std::sin(rise / kRad2Deg);
    pose.m_Aim[2] = std::cos(rise / kRad2Deg);
    return pose;
}

// A pose moved up by `dy` (onto a landing mat): the hips and the standing feet.
PoseSpec Raise(PoseSpec pose, float dy)
{
    pose.m_HipsY += dy;
    for (int side = 0; side < 2; ++side)
    {
        if (pose.m_LegsLocal < 0.5f)
            pose.m_AnkleY[side] += dy;
    }
    return pose;
}

// The same pose on the other side: left and right swapped, turns reversed.
PoseSpec Mirror(PoseSpec pose)
{
    std::swap(pose.m_ArmForward[0], pose.m_ArmForward[1]);
    std::swap(pose.m_ArmOut[0], pose.m_ArmOut[1]);
    std::swap(pose.m_Elbow[0], pose.m_Elbow[1]);
    std::swap(pose.m_AnkleY[0], pose.m_AnkleY[1]);
    std::swap(pose.m_AnkleZ[0], pose.m_AnkleZ[1]);
    std::swap(pose.m_FootPitch[0], pose.m_FootPitch[1]);
    pose.m_Twist = -pose.m_Twist;
    pose.m_HipsYaw = -pose.m_HipsYaw;
    pose.m_HipsX = -pose.m_HipsX;
    return pose;
}
PoseSpec TakeOff()
{
    return Arms(Feet(Make(1.05f, -5, -5, 0, -10), 0.45f, 0.35f, 10, kAnkleHeight + 0.06f, -0.35f, 40), 60, 20, 60, -40, 20,
                60);
}
// Over a hurdle: the left leg leads straight over the rail, the right trails folded with its knee
// drawn up in front to hip height and the foot tucked under the hips, the trunk dipped to the
// lead leg, the right arm reaching forward. The legs solve with the knee forward, so a trailing
// foot behind the hips would hang the knee below the rail; tucked, the whole leg stays clear of
// a 1 m rail with the colliders' girth to spare.
PoseSpec Hurdle()
{
    return Arms(Feet(Make(1.38f, 35, 15, 5, -15), 1.36f, 0.75f, -10, 1.25f, 0.0f, 30), -30, 15, 60, 60, 20, 30);
}
// Down off a hurdle into the next stride: the lead foot meets the track under the hips, the trail
// knee comes through high.
PoseSpec HurdleLand()
{
    return Arms(Feet(Make(0.93f, 14, 4, 2, -4), kAnkleHeight, 0.08f, 0, 0.55f, 0.15f, 20), 40, 10, 80, -30, 10, 80);
}

PoseSpec Stand()
{
    return Make(kHipHeight - 0.005f, 0, 0, 0, 0);
}
PoseSpec ArmsUp()
{
    return Arms(Make(kHipHeight - 0.005f, 0, -4, -4, -10), -10, 155, 10, -10, 155, 10);
}
PoseSpec HandsOnHead()
{
    return Arms(Make(kHipHeight - 0.01f, 0, -5, -5, -20), 20, 120, 150, 20, 120, 150);
}
PoseSpec Lie()
{
    // On the back, knees up, arms out on the ground.
    return Arms(Feet(Make(0.15f, -88, 0, 0, 10), 0.10f, 0.62f, -10, 0.10f, 0.66f, -10), 0, 70, 10, 0, 70, 10);
}
PoseSpec Sit()
{
    // The hands resting on the knees.
    return Arms(Feet(Make(0.14f, -15, 10, 5, 10), kAnkleHeight, 0.72f, -30, kAnkleHeight, 0.70f, -30), 40, 14, 50, 40,
                14, 50);
}

// The high jump's flop: the athlete turns its back to the bar (facing -z, yaw 180) and passes over
// it head first, face up, arched; the poses from the clearance on are turned so.
PoseSpec Flop(PoseSpec pose)
{
    pose.m_HipsYaw = 180.0f;
    return pose;
}

const std::vector<NamedPose>& Poses()
{
    static const std::vector<NamedPose> poses = {
        {"stand", Stand()},
        {"ready", Arms(Feet(Make(0.93f, 8, 4, 2, 0), kAnkleHeight, 0.12f, 0, kAnkleHeight, -0.12f, 0), 30, 10, 60, 30,
                       10, 60)},
        {"crouch", Arms(Feet(Make(0.62f, 35, 15, 5, -10), kAnkleHeight, 0.15f, 0, kAnkleHeight, -0.1f, 0), 40, 12, 30,
                        40, 12, 30)},
        // Sprint start: on your marks (a knee down) and set (hips up), the arms straight down to
        // the hands on the ground.
        {"marks", Arms(Feet(Shift(Make(0.52f, 60, 10, 5, 10), -0.3f), 0.10f, 0.30f, 30, 0.12f, -0.12f, 40), 72, 8,
                       28, 72, 8, 28)},
        {"set", Arms(Feet(Shift(Make(0.80f, 70, 8, 4, 10), -0.35f), kAnkleHeight, 0.32f, 15, kAnkleHeight, -0.05f, 25),
                     80, 8, 0, 80, 8, 0)},
        {"drive", Arms(Feet(Shift(Make(0.88f, 40, 5, 0, 0), 0.1f), 0.35f, 0.3f, 20, kAnkleHeight, -0.45f, 30), -70, 5,
                       90, 50, 5, 90)},
        {"armsUp", ArmsUp()},
        {"wave", Arms(Make(kHipHeight - 0.005f, 0, -2, 0, -5), 0, 10, 10, -30, 150, 40)},
        {"jump", Arms(Feet(Make(1.12f, -4, -4, 0, -10), 0.24f, 0.02f, 30, 0.24f, -0.02f, 30), -10, 160, 10, -10, 160,
                      10)},
        {"fistPump", Arms(Make(kHipHeight - 0.005f, 0, -5, -3, -10), -40, 20, 120, 30, 70, 150)},
        {"headDown", Arms(Make(kHipHeight - 0.01f, 4, 10, 10, 35), 5, 8, 20, 5, 8, 20)},
        {"handsOnHead", HandsOnHead()},
        {"hunched", Arms(Feet(Make(0.85f, 35, 15, 10, 10), kAnkleHeight, 0.05f, 0, kAnkleHeight, -0.05f, 0), 40, 10,
                         30, 40, 10, 30)},
        {"dip", Arms(Make(0.90f, 30, 20, 10, 10), 30, 0, 20, -40, 0, 20)},
        {"takeOff", TakeOff()},
        {"takeOffOther", Mirror(TakeOff())},
        {"rise", Arms(Feet(Make(1.45f, -20, -10, -5, -10), 0.80f, 0.20f, 10, 0.75f, -0.2f, 30), -120, 40, 20, -120, 40,
                      20)},
        {"lie", Lie()},
        {"sit", Sit()},
        {"land", Arms(Feet(Make(0.55f, 40, 20, 10, 10), kAnkleHeight, 0.35f, 0, kAnkleHeight, 0.35f, 0), 60, 10, 20,
                      60, 10, 20)},
        {"flight", Arms(Legs(Make(1.35f, 10, 0, 0, -5), -0.55f, 0.55f, 10, -0.6f, 0.45f, 10), 150, 20, 10, 150, 20,
                        10)},
        {"hurdle", Hurdle()},
        {"hurdleOther", Mirror(Hurdle())},
        {"hurdleLand", HurdleLand()},
        {"hurdleLandOther", Mirror(HurdleLand())},
        // Off balance: pitched forward over a braking front foot, the back foot trailing, the
        // arms thrown forward and out.
        {"stumble", Arms(Feet(Make(0.80f, 35, 15, 5, -5), kAnkleHeight, 0.45f, 0, 0.30f, -0.45f, 50), 70, 35, 30, 50,
                         40, 30)},
        // High jump: the last stride plants the take-off foot ahead, the body leaning back; the take-off drives the free
        // knee and both arms up and starts the turn; the rise turns the back to the bar.
        {"hjPlant", Arms(Feet(Make(0.86f, -12, -4, 0, -5), kAnkleHeight, 0.55f, -10, 0.25f, -0.35f, 40), -35, 15, 60,
                         -35, 15, 60)},
        {"hjTakeOff", Yaw(Arms(Feet(Make(1.10f, -6, -4, 0, -10), 0.50f, 0.40f, 10, kAnkleHeight + 0.12f, -0.25f, 45),
                               120, 25, 40, 120, 25, 40),
                          40)},
        {"hjRise", Yaw(Arms(Legs(Make(1.55f, -20, -8, -4, -15), -0.50f, 0.40f, 20, -0.82f, -0.05f, 40), 60, 40, 40,
                            150, 30, 20),
                       140)},
        {"hjArch", Flop(Arms(Legs(Make(2.05f, -95, -22, -15, -25), -0.55f, -0.40f, 30, -0.55f, -0.38f, 30), 0, 25, 20,
                             0, 25, 20))},
        {"hjKick", Flop(Arms(Legs(Make(1.70f, -130, 12, 10, 25), -0.70f, 0.45f, 0, -0.70f, 0.48f, 0), 20, 45, 20, 20,
                             45, 20))},
        {"hjLie", Flop(Raise(Arms(Legs(Make(0.20f, -95, 10, 5, 20), -0.55f, 0.55f, 0, -0.58f, 0.5f, 0), 0, 70, 10, 0,
                                  70, 10),
                             0.70f))},
        {"hjSit", Flop(Raise(Sit(), 0.70f))},
        {"hjStand", Flop(Raise(Stand(), 0.70f))},
        {"hjArmsUp", Flop(Raise(ArmsUp(), 0.70f))},
        {"hjHandsOnHead", Flop(Raise(HandsOnHead(), 0.70f))},
        // Throws: the right hand carries the implement. The discus thrower starts with the back to
        // the sector (yaw 180), winds the trunk right with the arm long behind, turns left through
        // the spin (the turns are keyed in the clips) and slings the arm through at shoulder height.
        {"discusReady", Yaw(Twist(Arms(Feet(Make(0.90f, 12, 5, 0, 0), kAnkleHeight, 0.0f, 0, kAnkleHeight, 0.0f, 0),
                                       -10, 60, 40, -10, 85, 10),
                                  20),
                            180)},
        {"discusWind", Yaw(Twist(Arms(Feet(Make(0.86f, 15, 5, 0, 0), kAnkleHeight, 0.0f, 0, kAnkleHeight, 0.0f, 0),
                                      10, 60, 60, -35, 85, 5),
                                 60),
                           180)},
        {"discusTurn", Yaw(Twist(Arms(Feet(Make(0.84f, 18, 5, 0, 0), kAnkleHeight, 0.1f, 0, 0.30f, 0.1f, 30), 20,
                                      75, 40, -45, 85, 5),
                                 40),
                           180)},
        {"discusRelease", Twist(Arms(Feet(Make(0.95f, -5, -5, 0, -10), kAnkleHeight, 0.25f, 0, kAnkleHeight, -0.25f,
                                          30),
                                     -30, 40, 60, 40, 85, 5),
                                -35)},
        {"discusFollow", Yaw(Twist(Arms(Feet(Make(0.90f, 25, 10, 5, 0), kAnkleHeight, 0.2f, 0, 0.25f, -0.3f, 40), -20,
                                        40, 40, 60, 60, 30),
                                   -30),
                             -40)},
        // The shot at the neck: the right elbow out, the hand under the jaw. Ready with the back to
        // the sector, low and wound in the glide, then up and through with the arm straight.
        {"shotReady", Yaw(Arms(Make(0.95f, 5, 0, 0, 0), 30, 40, 60, -10, 75, 150), 180)},
        {"shotCrouch", Yaw(Twist(Arms(Feet(Make(0.70f, 45, 10, 0, 0), kAnkleHeight, -0.2f, 0, kAnkleHeight, 0.25f, 0),
                                      60, 20, 20, -10, 75, 150),
                                 30),
                           110)},
        {"shotPut", Twist(Arms(Feet(Make(1.00f, -5, -5, 0, -15), kAnkleHeight, 0.25f, 0, kAnkleHeight + 0.06f, -0.25f,
                                    40),
                               -30, 40, 40, 140, 30, 5),
                          -20)},
        {"javelinCarry", Carry(Arms(Make(kHipHeight - 0.005f, 0, 0, 0, 0), 0, 20, 40, 10, 80, 120))},
        // Withdrawn: side-on, leaning back, the throwing arm long behind with the javelin along it;
        // then the whip over the shoulder onto a braced front leg.
        {"javelinBack", Aim(Yaw(Twist(Arms(Feet(Make(0.92f, -15, -8, 0, -5), kAnkleHeight, 0.45f, 0, kAnkleHeight, -0.35f,
                                            0),
                                       60, 30, 40, -30, 75, 10),
                                  40),
                            30),
                        25)},
        {"javelinThrow", Aim(Yaw(Twist(Arms(Feet(Make(0.95f, 20, 10, 5, 0), kAnkleHeight, 0.40f, 0, kAnkleHeight + 0.1f,
                                             -0.40f, 40),
                                        -40, 30, 30, 160, 20, 10),
                                   -20),
                             -10),
                         35)},
        // The pole vault. Carried upright at rest, lowered through the run-up; at the plant both
        // arms go up and the pole tip meets the box; hanging from the pole as it rises, the body
        // swings up and over into the handstand along the pole, then lets go above the bar.
        {"poleCarry", PoleCarry(Arms(Stand(), 10, 4, 70, 10, 4, 70), 70)},
        {"poleLow", PoleCarry(Arms(Feet(Make(0.92f, 10, 4, 2, -4), kAnkleHeight, 0.25f, 0, kAnkleHeight, -0.2f, 20), 10,
                                   4, 70, -5, 14, 35),
                              10, -0.02f)},
        // Planted too early: the tip stuck on the ground ahead, the run stopped short.
        {"poleStumble", PoleCarry(Arms(Feet(Make(0.80f, 30, 12, 5, -5), kAnkleHeight, 0.45f, 0, 0.25f, -0.45f, 50), 10,
                                       4, 70, -5, 14, 35),
                                  -12, -0.05f)},
        // The swing's poses at their times in the clip (0, 0.35, 0.7, 1).
        {"polePlant", Legs(SwingHang(0.0f, 58, 1.02f, 0.02f, 4), -0.85f, -0.05f, 30, -0.42f, 0.40f, 20)},
        {"poleSwing", Body(Legs(SwingHang(0.35f, 42, 1.0f, 0.0f, -45), -0.70f, 0.45f, 10, -0.66f, 0.50f, 10), -5, -5,
                           -10)},
        {"poleRockBack", Body(Legs(SwingHang(0.7f, 20, 0.95f, 0.05f, -130), -0.35f, 0.50f, 10, -0.35f, 0.52f, 10),
                              15, 5, -10)},
        {"poleInvert", Body(Legs(SwingHang(1.0f, 3, 0.93f, 0.0f, -178), -0.84f, -0.02f, 20, -0.84f, 0.02f, 20), 0, 0,
                            -15)},
        // The bar flight starts with the body mark at (-0.3, 6.0, -5.3) from the root: the hips
        // upside down above it.
        {"barFlight", BarFlight()},
        // Over the bar: the legs have gone over, the body follows back first, arms up.
        {"pvOver", Shift(Arms(Legs(Make(4.9f, -120, -15, -10, -20), -0.80f, 0.15f, 10, -0.80f, 0.18f, 10), 170, 20,
                              10, 170, 20, 10),
                         -3.2f)},
        {"pvLie", Raise(Lie(), 0.8f)},
        {"pvSit", Raise(Sit(), 0.8f)},
        {"pvStand", Raise(Stand(), 0.8f)},
        {"pvArmsUp", Raise(ArmsUp(), 0.8f)},
        {"pvHandsOnHead", Raise(HandsOnHead(), 0.8f)},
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
    // The pole's way of being held does not blend: a clip keeps one.
    result.m_PoleMode = t < 0.5f ? a.m_PoleMode : b.m_PoleMode;
    return result;
}

// Euler keys (degrees) of every bone and the hips' position; with a pole, the pole's pose (its
// plant end and rotation, +y along it) in the athlete root's frame.
struct Keys
{
    Vector3f m_Euler[kBoneCount];
    Vector3f m_Hips;
    Vector3f m_PolePosition = Vector3f(0, 0, 0);
    Vector3f m_PoleEuler = Vector3f(0, 0, 0);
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

// The bones' rotations and positions in the athlete root's frame.
struct World
{
    Quaternionf m_Rotation[kBoneCount];
    Vector3f m_Position[kBoneCount];
};
World Forward(const Keys& keys)
{
    World world;
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        const int parent = GetBone(bone).m_Parent;
        const Vector3f local = bone == kHips ? keys.m_Hips : GetBone(bone).m_Position;
        const Quaternionf rotation = LocalRotation(keys, bone);
        if (parent < 0)
        {
            world.m_Position[bone] = local;
            world.m_Rotation[bone] = rotation;
        }
        else
        {
            world.m_Position[bone] = world.m_Position[parent] + RotateVectorByQuat(world.m_Rotation[parent], local);
            world.m_Rotation[bone] = world.m_Rotation[parent] * rotation;
        }
    }
    return world;
}

Vector3f ToEuler(const Quaternionf& q)
{
    return QuaternionToEuler(Normalize(q)) * kRad2Deg;
}

// Turns the right hand (by the pose's aim weight) so that a held javelin points along the aim.
void AimRightHand(const PoseSpec& pose, Keys& keys)
{
    const World world = Forward(keys);
    const Quaternionf forearm = world.m_Rotation[kRightLowerArm];
    const Quaternionf hand = world.m_Rotation[kRightHand];
    const Vector3f along = RotateVectorByQuat(hand * EulerToQuaternion(kHeldJavelinEuler / kRad2Deg), Vector3f(0, 1, 0));
    const Vector3f aim = NormalizeSafe(Vector3f(pose.m_Aim[0], pose.m_Aim[1], pose.m_Aim[2]));
    const Quaternionf aimed = Quaternion::FromToRotation(along, aim) * hand;
    const Quaternionf local = Slerp(LocalRotation(keys, kRightHand), Inverse(forearm) * aimed, pose.m_AimWeight);
    keys.m_Euler[kRightHand] = ToEuler(local);
}

// Puts the fist of arm `side` (0 left, 1 right) on `grip` with the bar running along `bar`, the
// elbow bending away from `elbowHint`'s side of the shoulder-to-grip line.
void ReachArm(Keys& keys, int side, const Vector3f& grip, const Vector3f& bar, const Vector3f& elbowHint)
{
    const int upperArm = side == 0 ? kLeftUpperArm : kRightUpperArm;
    const int lowerArm = side == 0 ? kLeftLowerArm : kRightLowerArm;
    const int hand = side == 0 ? kLeftHand : kRightHand;
    const int shoulder = side == 0 ? kLeftShoulder : kRightShoulder;
    World world = Forward(keys);
    const Vector3f s = world.m_Position[upperArm];
    const float a = kUpperArmLength, b = kForearmLength;
    // The wrist sits a fist's length short of the grip along the forearm: a few rounds settle it.
    Vector3f f = NormalizeSafe(grip - s), u = f;
    float elbowAngle = 0.0f;
    for (int round = 0; round < 4; ++round)
    {
        const Vector3f target = grip + f * kFist.x;
        const Vector3f toWrist = target - s;
        const float distance = Magnitude(toWrist);
        const Vector3f n0 = toWrist / std::max(distance, 1e-4f);
        const float d = std::max(std::min(distance, (a + b) * 0.999f), 0.1f);
        Vector3f m = elbowHint - n0 * Dot(elbowHint, n0);
        if (SqrMagnitude(m) < 1e-6f)
            m = Vector3f(0, -1, 0) - n0 * Dot(Vector3f(0, -1, 0), n0);
        m = NormalizeSafe(m);
        const float cosA = std::max(-1.0f, std::min(1.0f, (a * a + d * d - b * b) / (2 * a * d)));
        const Vector3f elbow = s + (n0 * cosA + m * std::sqrt(std::max(0.0f, 1.0f - cosA * cosA))) * a;
        u = NormalizeSafe(elbow - s);
        f = NormalizeSafe(s + n0 * d - elbow);
        elbowAngle = std::acos(std::max(-1.0f, std::min(1.0f, Dot(u, f))));
        if (elbowAngle < 1e-3f)
            f = u;
    }
    // The upper arm's -y runs to the elbow and its +z to the forearm's side (the elbow bends about x).
    Vector3f bend = f - u * Dot(f, u);
    if (SqrMagnitude(bend) < 1e-6f)
    {
        bend = Cross(u, Vector3f(1, 0, 0));
        if (SqrMagnitude(bend) < 1e-6f)
            bend = Vector3f(0, 0, 1);
    }
    Quaternionf upperWorld;
    LookRotationToQuaternion(NormalizeSafe(bend), u * -1.0f, &upperWorld);
    const Quaternionf chest = world.m_Rotation[shoulder];
    keys.m_Euler[upperArm] = ToEuler(Inverse(chest) * upperWorld);
    keys.m_Euler[lowerArm] = Vector3f(-elbowAngle * kRad2Deg, 0, 0);
    // The hand continues the forearm (-x along it) and turns about it so that the bar crosses the
    // palm (the hand's z along the bar), the palm facing away from the elbow's side.
    const Quaternionf lowerWorld = upperWorld * EulerToQuaternion(Vector3f(-elbowAngle, 0, 0));
    const Vector3f along = RotateVectorByQuat(lowerWorld, Vector3f(0, -1, 0));
    Vector3f across = bar - along * Dot(bar, along);
    if (SqrMagnitude(across) < 1e-6f)
        across = RotateVectorByQuat(lowerWorld, Vector3f(0, 0, 1));
    across = NormalizeSafe(across);
    if (Dot(Cross(across, along * -1.0f), elbowHint) > 0.0f)
        across = across * -1.0f;
    Quaternionf handWorld;
    LookRotationToQuaternion(across, Cross(across, along * -1.0f), &handWorld);
    keys.m_Euler[hand] = ToEuler(Inverse(lowerWorld) * handWorld);
}

// Arm rotations with the shoulder taking a share of a raise above the horizontal, as the
// shoulder blade does, so the joint keeps its shape with the arms up.
void PoseArm(Keys& keys, int side, float forward, float out, float elbow)
{
    const float sign = side == 0 ? -1.0f : 1.0f;
    const int shoulder = side == 0 ? kLeftShoulder : kRightShoulder;
    const int upperArm = side == 0 ? kLeftUpperArm : kRightUpperArm;
    const int lowerArm = side == 0 ? kLeftLowerArm : kRightLowerArm;
    const float outShare = 0.5f * std::max(0.0f, out - 50.0f);
    const float forwardShare = 0.25f * std::max(0.0f, std::fabs(forward) - 70.0f) * (forward < 0 ? -1.0f : 1.0f);
    keys.m_Euler[shoulder] = Vector3f(-forwardShare, 0, sign * outShare);
    keys.m_Euler[upperArm] = Vector3f(-(forward - forwardShare), 0, sign * (out - outShare));
    keys.m_Euler[lowerArm] = Vector3f(-elbow, 0, 0);
}

Keys Solve(const PoseSpec& poseIn, float advance)
{
    PoseSpec pose = poseIn;
    Keys keys;
    for (int bone = 0; bone < kBoneCount; ++bone)
        keys.m_Euler[bone] = GetBone(bone).m_RestEuler;
    const int poleMode = static_cast<int>(pose.m_PoleMode + 0.5f);
    Vector3f poleDirection(0, 1, 0), polePivot(0, 0, 0);
    if (poleMode == 2)
    {
        // The grip on the planted pole; the hips hang from it along the body (m_PoleHang from the
        // grip towards the hips, m_PoleOff ahead of the body).
        const float lean = pose.m_PoleAngle / kRad2Deg;
        poleDirection = Vector3f(0, std::cos(lean), -std::sin(lean));
        polePivot = Vector3f(pose.m_HipsX, 0, pose.m_PolePivotZ);
        const Vector3f grip = polePivot + poleDirection * kPoleGrip;
        const float p = pose.m_HipsPitch / kRad2Deg;
        const Vector3f up(0, std::cos(p), std::sin(p)), ahead(0, -std::sin(p), std::cos(p));
        const Vector3f hips = grip - up * pose.m_PoleHang + ahead * pose.m_PoleOff;
        pose.m_HipsY = hips.y;
        pose.m_HipsZ = hips.z;
    }
    const float hipsZ = pose.m_HipsZ + advance;
    keys.m_Hips = Vector3f(pose.m_HipsX, pose.m_HipsY, hipsZ);
    const float h = pose.m_HipsPitch / kRad2Deg;
    keys.m_Euler[kHips] = Vector3f(pose.m_HipsPitch, pose.m_HipsYaw, 0);
    keys.m_Euler[kSpine] = Vector3f(pose.m_Spine, pose.m_Twist * 0.4f, 0);
    keys.m_Euler[kChest] = Vector3f(pose.m_Chest, pose.m_Twist * 0.6f, 0);
    keys.m_Euler[kNeck] = Vector3f(pose.m_Head * 0.4f, -pose.m_Twist * 0.3f, 0);
    keys.m_Euler[kHead] = Vector3f(pose.m_Head * 0.6f, -pose.m_Twist * 0.3f, 0);
    const float local = std::max(0.0f, std::min(1.0f, pose.m_LegsLocal));
    for (int side = 0; side < 2; ++side)
    {
        PoseArm(keys, side, pose.m_ArmForward[side], pose.m_ArmOut[side], pose.m_Elbow[side]);

        // In the body's upright plane (turned by the yaw), relative to the hips: the hip joint
        // after the hips' pitch about x, and the ankle's target placed in the world or in the
        // hips' frame.
        const float hipY = -0.05f * std::cos(h), hipZ = -0.05f * std::sin(h);
        // A standing foot pitched toes down lifts its heel: the ankle rises so the ball of the
        // foot stays on the ground.
        const float toesDown = std::max(0.0f, pose.m_FootPitch[side]) / kRad2Deg;
        const float lowest = 0.03f + 0.05f * std::cos(toesDown) + 0.14f * std::sin(toesDown);
        const float worldY = std::max(pose.m_AnkleY[side], lowest) - pose.m_HipsY, worldZ = pose.m_AnkleZ[side];
        const float ly = pose.m_AnkleY[side], lz = pose.m_AnkleZ[side];
        const float localY = hipY + ly * std::cos(h) - lz * std::sin(h);
        const float localZ = hipZ + ly * std::sin(h) + lz * std::cos(h);
        float thigh = 0.0f, knee = 0.0f;
        SolveLeg(hipY, hipZ, worldY + (localY - worldY) * local, worldZ + (localZ - worldZ) * local, thigh, knee);
        const int upperLeg = side == 0 ? kLeftUpperLeg : kRightUpperLeg;
        const int lowerLeg = side == 0 ? kLeftLowerLeg : kRightLowerLeg;
        const int foot = side == 0 ? kLeftFoot : kRightFoot;
        keys.m_Euler[upperLeg] = Vector3f(-thigh * kRad2Deg - pose.m_HipsPitch, 0, 0);
        keys.m_Euler[lowerLeg] = Vector3f(knee * kRad2Deg, 0, 0);
        // Standing, the foot's pitch in the world whatever the leg above does; airborne, against
        // the shin.
        keys.m_Euler[foot] =
            Vector3f(pose.m_FootPitch[side] + (1.0f - local) * (thigh * kRad2Deg - knee * kRad2Deg), 0, 0);
    }
    if (pose.m_AimWeight > 0.0f)
        AimRightHand(pose, keys);
    if (poleMode != 0)
    {
        const float yaw = pose.m_HipsYaw / kRad2Deg;
        const Quaternionf turn = EulerToQuaternion(Vector3f(0, yaw, 0));
        Vector3f grip;
        if (poleMode == 1)
        {
            // Carried: the right fist where the arm puts it, the pole through it.
            const float rise = pose.m_PoleAngle / kRad2Deg;
            // From the plant end, raised ahead, back down to the grip.
            // It crosses in front of the body, the plant end a little to the left.
            const float inward = 12.0f / kRad2Deg;
            poleDirection = RotateVectorByQuat(
                turn, Vector3f(std::sin(inward) * std::cos(rise), -std::sin(rise), -std::cos(inward) * std::cos(rise)));
            grip = keys.m_Hips + RotateVectorByQuat(turn, Vector3f(pose.m_Grip[0], pose.m_Grip[1], pose.m_Grip[2]));
        }
        else
        {
            polePivot = polePivot + Vector3f(0, 0, advance);
            grip = polePivot + poleDirection * kPoleGrip;
        }
        // Elbows out to the side and down.
        const Vector3f right = RotateVectorByQuat(turn, Vector3f(1, 0, 0));
        ReachArm(keys, 1, grip, poleDirection, right * 0.6f + Vector3f(0, -0.4f, 0));
        const World world = Forward(keys);
        grip = world.m_Position[kRightHand] + RotateVectorByQuat(world.m_Rotation[kRightHand], kFist);
        // The lower hand slides along the pole to where the left arm reaches it: the nearest
        // point to kPoleHands below the grip within reach, else the nearest point to the shoulder.
        const Vector3f shoulder = world.m_Position[kLeftUpperArm];
        const float reach = (kUpperArmLength + kForearmLength - kFist.x) * 0.97f;
        float best = kPoleHands, bestDistance = 1e9f;
        for (int step = 0; step <= 40; ++step)
        {
            const float k = 0.3f + 0.6f * static_cast<float>(step) / 40.0f;
            const float distance = Magnitude(grip - poleDirection * k - shoulder);
            const float score = std::max(0.0f, distance - reach) * 100.0f + std::fabs(k - kPoleHands);
            if (score < bestDistance)
            {
                bestDistance = score;
                best = k;
            }
        }
        Vector3f lower = grip - poleDirection * best;
        if (poleMode == 2)
        {
            // Turning upside down the lower hand lets go and comes down by the side.
            const float free = std::max(0.0f, std::min(1.0f, (-pose.m_HipsPitch - 100.0f) / 30.0f));
            const Vector3f down = RotateVectorByQuat(world.m_Rotation[kChest], Vector3f(0, -1, 0));
            lower = lower + (shoulder + down * 0.5f + right * -0.12f - lower) * free;
        }
        ReachArm(keys, 0, lower, poleDirection, right * -0.6f + Vector3f(0, -0.4f, 0));
        keys.m_PolePosition = grip - poleDirection * kPoleGrip;
        keys.m_PoleEuler = ToEuler(Quaternion::FromToRotation(Vector3f(0, 1, 0), poleDirection));
    }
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

// The running gait with the pole carried: both hands on it, the right fist by the hip, the
// left ahead of the chest, so the arms no longer swing.
PoseSpec RunWithPole(PoseSpec pose, float angle)
{
    // The lower the pole, the further back by the hip the right hand carries it.
    const float low = std::max(0.0f, std::min(1.0f, (50.0f - angle) / 40.0f));
    pose.m_Grip[1] = 0.10f + 0.02f * low;
    pose.m_Grip[2] = 0.10f - 0.15f * low;
    pose.m_Twist = 0.4f * pose.m_Twist;
    return PoleCarry(pose, angle);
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
        static const char* const kKnown[] = {"motion", "length", "loop",   "advance", "poses", "stride",
                                             "name",   "carry",  "target", "pole",    "shift"};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKnown))
            return Fail(error, "unknown argument \"" + it.key() + "\"");
    }
    const std::string motion = arguments.value("motion", std::string());
    const float length = arguments.value("length", 1.0f);
    const bool loop = arguments.value("loop", false);
    const float advance = arguments.value("advance", 0.0f);
    // Metres ahead the whole clip starts: a clip that follows a run-up starts where it ended.
    const float shift = arguments.value("shift", 0.0f);
    const float stride = arguments.value("stride", 1.0f);
    // "carry": "javelin" keeps the javelin over the shoulder while running; "pole" carries the
    // pole, rising "pole": [start, end] degrees ahead over the clip.
    const std::string carry = arguments.value("carry", std::string());
    if (!carry.empty() && carry != "javelin" && carry != "pole")
        return Fail(error, "\"carry\" must be \"javelin\" or \"pole\"");
    float poleFrom = 45.0f, poleTo = 45.0f;
    if (arguments.contains("pole"))
    {
        const json& pole = arguments["pole"];
        if (!pole.is_array() || pole.size() != 2 || !pole[0].is_number() || !pole[1].is_number())
            return Fail(error, "\"pole\" must be [start, end] degrees");
        poleFrom = pole[0].get<float>();
        poleTo = pole[1].get<float>();
    }
    // "target": "pole" keys the carried pole's own pose (its root) instead of the athlete's bones.
    const std::string target = arguments.value("target", std::string("athlete"));
    if (target != "athlete" && target != "pole")
        return Fail(error, "\"target\" must be \"athlete\" or \"pole\"");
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
            if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 || !entry[0].is_number() ||
                !entry[1].is_string() || (entry.size() == 3 && !entry[2].is_number()))
                return Fail(error, "\"poses\" must list [t, \"pose\"] or [t, \"pose\", turn] entries");
            const PoseSpec* pose = FindPose(entry[1].get<std::string>());
            if (pose == nullptr)
                return Fail(error, "no pose named " + entry[1].dump());
            if (!timeline.empty() && entry[0].get<float>() < timeline.back().first)
                return Fail(error, "\"poses\" must be in time order");
            timeline.push_back(std::make_pair(entry[0].get<float>(), *pose));
            // A third number turns the whole body further (degrees, right), so that a spin
            // keyed as separate poses runs on through whole turns.
            if (entry.size() == 3)
                timeline.back().second.m_HipsYaw += entry[2].get<float>();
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
            pose = RunPose(u * cycles, stride, carry == "javelin");
            if (carry == "pole")
                pose = RunWithPole(pose, poleFrom + (poleTo - poleFrom) * u);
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
                // Turns run at an even pace, so a spin keyed through several poses never stalls.
                pose.m_HipsYaw = timeline[k].second.m_HipsYaw +
                                 (timeline[k + 1].second.m_HipsYaw - timeline[k].second.m_HipsYaw) * s;
                // Hanging from the planted pole, the pivot and the body go back at the even pace at
                // which the swing's path carries the root on, so the pivot stays in the box.
                const PoseSpec &from = timeline[k].second, &to = timeline[k + 1].second;
                if (from.m_PoleMode > 1.5f && to.m_PoleMode > 1.5f)
                {
                    pose.m_PolePivotZ = from.m_PolePivotZ + (to.m_PolePivotZ - from.m_PolePivotZ) * s;
                    pose.m_HipsX = from.m_HipsX + (to.m_HipsX - from.m_HipsX) * s;
                }
            }
            else
                pose = timeline[k].second;
        }
        times.push_back(t);
        samples.push_back(Solve(pose, shift + advance * u));
    }
    // A loop ends where it starts.
    if (loop)
    {
        samples.back() = samples.front();
        samples.back().m_Hips.z += advance;
        samples.back().m_PolePosition.z += advance;
    }
    if (target == "pole")
    {
        json position = json::array(), rotation = json::array();
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const Keys& k = samples[i];
            position.push_back({times[i], k.m_PolePosition.x, k.m_PolePosition.y, k.m_PolePosition.z});
            rotation.push_back({times[i], k.m_PoleEuler.x, k.m_PoleEuler.y, k.m_PoleEuler.z});
        }
        const json poleArguments = {{"sampleRate", 30},
                                    {"wrapMode", loop ? 2 : 0},
                                    {"rotations", json::array({{{"path", ""}, {"keys", rotation}}})},
                                    {"positions", json::array({{{"path", ""}, {"keys", position}}})}};
        if (!GenerateClip(poleArguments, fields, error))
            return false;
        if (arguments.contains("name"))
            fields["m_Name"] = arguments["name"];
        return true;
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

namespace
{
// One prefab whose Animation holds a clip per entry; `target` "pole" keys the pole's clips.
bool AddSource(ExpandedObjects& out, const std::string& name, const json& list, const char* target, std::string& error)
{
    json clips = json::array();
    for (const json& clip : list)
    {
        if (!clip.is_object() || !clip.value("name", json()).is_string())
            return Fail(error, "each clip needs a \"name\"");
        const std::string clipName = name + "/" + clip["name"].get<std::string>();
        json motion = clip;
        if (target != nullptr)
            motion["target"] = target;
        out.AddObject(clipName, "AnimationClip", {{"m_Name", clip["name"]}}, "Motion", motion);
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
    return true;
}
} // namespace

bool ExpandAnimationSource(const std::string& name, const json& arguments, json& objects, std::string& error)
{
    const bool pole = arguments.is_object() && arguments.contains("pole");
    if (!arguments.is_object() || !arguments.value("clips", json()).is_array() ||
        arguments.size() != (pole ? 2u : 1u) || (pole && !arguments["pole"].is_string()))
        return Fail(error, "expected the arguments {\"clips\": [{\"name\", motion arguments...}, ...], \"pole\"?: "
                           "\"name\"}");
    ExpandedObjects out(objects);
    if (!AddSource(out, name, arguments["clips"], nullptr, error))
        return false;
    // The carried pole's source: the same clips, keying the pole in the athlete's hands.
    if (pole && !AddSource(out, arguments["pole"].get<std::string>(), arguments["clips"], "pole", error))
        return false;
    return out.Finish(error);
}

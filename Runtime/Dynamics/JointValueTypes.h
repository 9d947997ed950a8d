// The serialized value records of joints and wheels (spring, motor, limits, soft limits, drives,
// tire curves), their enumerations, and the fixed rules that turn them into the kit's records.
// Plain values that cross to managed code with these layouts; any thread.
#pragma once

#include "External/physicskit/KitJoints.h"
#include "Runtime/Serialize/TypeTree.h"

#include <limits>
#include <stdint.h>
#include <type_traits>

// Degrees to the kit's radians and back, in single precision in exactly this order.
inline float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}

inline float JointRadiansToDegrees(float radians)
{
    return radians * 0.5f / 3.1415927f * 360.0f;
}

// Infinite break limits reach the kit as the largest finite float.
inline float JointBreakLimitToKit(float limit)
{
    return limit == std::numeric_limits<float>::infinity() ? kKitMaxFloat : limit;
}

struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f; // degrees for the hinge; the wheel's suspension target as it is

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kMetaFlagSetting);
        transfer.Transfer(damper, "damper", kMetaFlagSetting);
        transfer.Transfer(targetPosition, "targetPosition", kMetaFlagSetting);
    }
};

struct JointMotor
{
    float targetVelocity = 0.0f; // degrees per second
    float force = 0.0f;
    int32_t freeSpin = 0; // 0 or 1; managed code reads and writes its first byte as a bool

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kMetaFlagSetting);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", kMetaFlagToggle);
    }
};

// In memory the kit's limit pair (value, restitution, hardness; low then high); in the stream
// min, max, minBounce, maxBounce. The hardness values are never stored.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kMetaFlagSetting);
        transfer.Transfer(max, "max", kMetaFlagSetting);
        transfer.Transfer(minBounce, "minBounce", kMetaFlagSetting);
        transfer.Transfer(maxBounce, "maxBounce", kMetaFlagSetting);
    }
};

struct SoftJointLimit
{
    float limit = 0.0f; // degrees for angular limits, a distance for the linear one
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kMetaFlagSetting);
        transfer.Transfer(bounciness, "bounciness", kMetaFlagSetting);
        transfer.Transfer(spring, "spring", kMetaFlagSetting);
        transfer.Transfer(damper, "damper", kMetaFlagSetting);
    }
};

enum ConfigurableJointMotion
{
    kConfigurableJointMotionLocked = 0,
    kConfigurableJointMotionLimited = 1,
    kConfigurableJointMotionFree = 2,
};

// Bit 0 position drive, bit 1 velocity drive: the kit's drive-type bits.
enum JointDriveMode
{
    kJointDriveModeNone = 0,
    kJointDriveModePosition = 1,
    kJointDriveModeVelocity = 2,
    kJointDriveModePositionAndVelocity = 3,
};

// Any non-zero value drives the whole rotation with the slerp drive.
enum RotationDriveMode
{
    kRotationDriveModeXAndYZ = 0,
    kRotationDriveModeSlerp = 1,
};

// 0: no projection; other values pass to the kit as they are.
enum JointProjectionMode
{
    kJointProjectionModeNone = 0,
};

struct JointDrive
{
    int32_t mode = kJointDriveModeNone;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 0.0f;

    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Version 2; data of any version is read field by field as it is.
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", kMetaFlagSetting);
        transfer.Transfer(positionSpring, "positionSpring", kMetaFlagSetting);
        transfer.Transfer(positionDamper, "positionDamper", kMetaFlagSetting);
        transfer.Transfer(maximumForce, "maximumForce", kMetaFlagSetting);
    }
};

struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", kMetaFlagSetting);
        transfer.Transfer(extremumValue, "extremumValue", kMetaFlagSetting);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", kMetaFlagSetting);
        transfer.Transfer(asymptoteValue, "asymptoteValue", kMetaFlagSetting);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", kMetaFlagSetting);
    }
};

static_assert(sizeof(JointSpring) == 12 && sizeof(JointMotor) == 12 && sizeof(JointLimits) == 24 &&
                  sizeof(SoftJointLimit) == 16 && sizeof(JointDrive) == 16 && sizeof(WheelFrictionCurve) == 20,
              "the value records cross to managed code with these layouts");
static_assert(std::is_trivially_copyable<JointLimits>::value && std::is_trivially_copyable<JointDrive>::value,
              "the value records are copied memberwise");

// Hinge limits: both values in radians; when the low one then lies above the high one the two
// whole triples change places. The stored record keeps the user's order.
KitJointLimitPairDesc ConvertJointLimits(const JointLimits& limits);
KitMotorDesc ConvertJointMotor(const JointMotor& motor);
KitSpringDesc ConvertJointSpring(const JointSpring& spring);
// An angular soft limit (degrees to radians) and the linear one (a distance, as it is).
KitJointLimitSoftDesc ConvertAngularSoftLimit(const SoftJointLimit& limit);
KitJointLimitSoftDesc ConvertLinearSoftLimit(const SoftJointLimit& limit);
// A twist range: both angular; exchanged whole when low ends above high.
KitJointLimitSoftPairDesc ConvertTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high);
KitJointDriveDesc ConvertJointDrive(const JointDrive& drive);
KitTireFunctionDesc ConvertWheelFrictionCurve(const WheelFrictionCurve& curve);

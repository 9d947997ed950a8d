// Joint and wheel value records into the kit's records. Any thread.
#include "Runtime/Dynamics/JointValueTypes.h"

#include <utility>

KitJointLimitPairDesc ConvertJointLimits(const JointLimits& limits)
{
    KitJointLimitPairDesc pair;
    pair.low = {JointDegreesToRadians(limits.min), limits.minBounce, limits.minHardness};
    pair.high = {JointDegreesToRadians(limits.max), limits.maxBounce, limits.maxHardness};
    // Compared after conversion: a min of 70 and a max of -20 become about 1.2217 and -0.3491 and
    // change places, each taking its restitution and hardness along. Equal limits stay put.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

KitMotorDesc ConvertJointMotor(const JointMotor& motor)
{
    KitMotorDesc desc;
    desc.velTarget = JointDegreesToRadians(motor.targetVelocity);
    desc.maxForce = motor.force;
    // Any non-zero integer counts as true.
    desc.freeSpin = motor.freeSpin != 0;
    return desc;
}

KitSpringDesc ConvertJointSpring(const JointSpring& spring)
{
    KitSpringDesc desc;
    desc.spring = spring.spring;
    desc.damper = spring.damper;
    // The target is taken as an angle without exception, so this suits the hinge; a wheel's
    // suspension target is no angle and must not pass through here.
    desc.targetValue = JointDegreesToRadians(spring.targetPosition);
    return desc;
}

KitJointLimitSoftDesc ConvertAngularSoftLimit(const SoftJointLimit& limit)
{
    // The linear conversion fills the whole record, then the value alone is replaced by radians;
    // restitution, spring and damping are not scaled.
    KitJointLimitSoftDesc desc = ConvertLinearSoftLimit(limit);
    desc.value = JointDegreesToRadians(limit.limit);
    return desc;
}

KitJointLimitSoftDesc ConvertLinearSoftLimit(const SoftJointLimit& limit)
{
    KitJointLimitSoftDesc desc;
    desc.value = limit.limit;
    desc.restitution = limit.bounciness;
    desc.spring = limit.spring;
    desc.damping = limit.damper;
    return desc;
}

KitJointLimitSoftPairDesc ConvertTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    KitJointLimitSoftPairDesc pair;
    pair.low = ConvertAngularSoftLimit(low);
    pair.high = ConvertAngularSoftLimit(high);
    // Swapping whole records keeps each bounce and spring with its own angle.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

KitJointDriveDesc ConvertJointDrive(const JointDrive& drive)
{
    KitJointDriveDesc desc;
    // Passed without a mapping because JointDriveMode uses the kit's own bits; renumbering that
    // enum would change the drives.
    desc.driveType = drive.mode;
    desc.spring = drive.positionSpring;
    desc.damping = drive.positionDamper;
    desc.forceLimit = drive.maximumForce;
    return desc;
}

KitTireFunctionDesc ConvertWheelFrictionCurve(const WheelFrictionCurve& curve)
{
    KitTireFunctionDesc desc;
    desc.extremumSlip = curve.extremumSlip;
    desc.extremumValue = curve.extremumValue;
    desc.asymptoteSlip = curve.asymptoteSlip;
    desc.asymptoteValue = curve.asymptoteValue;
    desc.stiffnessFactor = curve.stiffnessFactor;
    return desc;
}

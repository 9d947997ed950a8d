/*
 * Checks the joint and wheel value records in two ways. The converters are compared with exact
 * expected floats, since the order of the arithmetic is fixed. The serialized form is checked by
 * running a record's Transfer through three backends: one builds a type tree with names, version
 * and flags, one writes bytes and one reads them back into a fresh record. What a reader gets for
 * a field outside the stream is therefore the record's default.
 */
#include "Runtime/Dynamics/JointValueTypes.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Takes a non-const reference because the records' Transfer functions are not const, even where
// the value is merely described.
template <class T> TypeTree JointValueTree(T& value)
{
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.Transfer(value, "m_Value");
    return tree;
}

// The bytes are returned after CompleteWriting has reported success.
template <class T> std::vector<uint8_t> WriteJointValue(T& value)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cache(buffer, 0);
    BinaryWriteTransfer writer;
    writer.SetupWriting(cache);
    writer.Transfer(value, "m_Value");
    EXPECT_TRUE(writer.CompleteWriting());
    return buffer;
}

template <class T> T ReadJointValue(std::vector<uint8_t>& buffer)
{
    T value;
    MemoryCacher cache(buffer, static_cast<int>(buffer.size()));
    BinaryReadTransfer reader;
    reader.SetupReading(cache, 0, static_cast<int>(buffer.size()));
    reader.Transfer(value, "m_Value");
    // EndReading has to account for the whole buffer, which catches a field that is written but
    // not read.
    EXPECT_EQ(static_cast<int>(buffer.size()), reader.EndReading());
    return value;
}

std::vector<std::string> ChildNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    return names;
}
} // namespace

TEST(JointValueTypesTest, AnglesReachTheKitInRadiansWithTheFixedRounding)
{
    // Exact equality is meant: 90 / 360 = 0.25, times 2 = 0.5, times 3.1415927 gives 1.5707964.
    // Another order of the operations could round differently.
    EXPECT_EQ(1.5707964f, ConvertJointSpring({0, 0, 90}).targetValue);
    EXPECT_EQ(6.2831855f, ConvertJointMotor({360, 0, 0}).velTarget);
    EXPECT_EQ(3.1415927f, JointDegreesToRadians(180.0f));
    EXPECT_EQ(90.0f, JointRadiansToDegrees(1.5707964f));
    EXPECT_EQ(3.4028235e38f, JointBreakLimitToKit(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(10.0f, JointBreakLimitToKit(10.0f));

    // Limits out of order reach the kit exchanged, each with its own bounce and hardness.
    JointLimits limits;
    limits.min = 70;
    limits.minBounce = 0.1f;
    limits.minHardness = 0.2f;
    limits.max = -20;
    limits.maxBounce = 0.3f;
    limits.maxHardness = 0.4f;
    const KitJointLimitPairDesc pair = ConvertJointLimits(limits);
    EXPECT_EQ(JointDegreesToRadians(-20), pair.low.value);
    EXPECT_EQ(0.3f, pair.low.restitution);
    EXPECT_EQ(0.4f, pair.low.hardness);
    EXPECT_EQ(JointDegreesToRadians(70), pair.high.value);
    EXPECT_EQ(0.1f, pair.high.restitution);
    EXPECT_EQ(0.2f, pair.high.hardness);

    // Twist ranges: exchanged whole when low ends above high, equal ones stay.
    struct Case
    {
        float low, high;
        bool exchanged;
    };
    // The equal pair pins the comparison as strictly greater: with >= the 30/30 range would be
    // exchanged as well.
    const Case cases[] = {{70, -20, true}, {-20, 70, false}, {30, 30, false}};
    for (const Case& c : cases)
    {
        // The remaining fields are numbered 1 to 3 on the low side and 4 to 6 on the high side, so
        // the result tells which record landed where. For 70/-20 the low end must show 4 and 6.
        const KitJointLimitSoftPairDesc twist = ConvertTwistLimits({c.low, 1, 2, 3}, {c.high, 4, 5, 6});
        EXPECT_EQ(c.exchanged ? 4.0f : 1.0f, twist.low.restitution) << c.low;
        EXPECT_EQ(c.exchanged ? 6.0f : 3.0f, twist.low.damping) << c.low;
        EXPECT_EQ(JointDegreesToRadians(c.exchanged ? c.high : c.low), twist.low.value) << c.low;
    }
    // The same 2 goes through both conversions: as a distance it stays 2, as an angle it becomes
    // radians.
    EXPECT_EQ(2.0f, ConvertLinearSoftLimit({2, 0, 0, 0}).value);
    EXPECT_EQ(JointDegreesToRadians(2), ConvertAngularSoftLimit({2, 0, 0, 0}).value);
    const KitJointDriveDesc drive = ConvertJointDrive({kJointDriveModePositionAndVelocity, 50, 5, 20});
    EXPECT_EQ(kKitD6DrivePosition | kKitD6DriveVelocity, drive.driveType);
    EXPECT_EQ(20.0f, drive.forceLimit);
}

TEST(JointValueTypesTest, LimitsStreamInTheirOwnOrderWithoutHardness)
{
    JointLimits limits;
    limits.min = -10;
    limits.minBounce = 0.25f;
    limits.minHardness = 0.5f;
    limits.max = 45;
    limits.maxBounce = 0.75f;
    limits.maxHardness = 1.0f;
    const TypeTree tree = JointValueTree(limits);
    EXPECT_EQ("JointLimits", tree.m_Type);
    EXPECT_EQ((std::vector<std::string>{"min", "max", "minBounce", "maxBounce"}), ChildNames(tree));
    std::vector<uint8_t> buffer = WriteJointValue(limits);
    // Four floats of 4 bytes each. The record in memory has six, 24 bytes, so the size alone shows
    // that both hardness values stay out.
    ASSERT_EQ(16u, buffer.size());
    const float* stream = reinterpret_cast<const float*>(buffer.data());
    // Index 1 separates the two orders: the stream has max = 45 there, the memory layout has
    // minBounce = 0.25.
    EXPECT_EQ(45.0f, stream[1]);
    EXPECT_EQ(0.25f, stream[2]);
    const JointLimits read = ReadJointValue<JointLimits>(buffer);
    EXPECT_EQ(-10.0f, read.min);
    EXPECT_EQ(45.0f, read.max);
    EXPECT_EQ(0.75f, read.maxBounce);
    // Written from 0.5 and 1.0, the hardness values come back as the defaults of the fresh record.
    EXPECT_EQ(0.0f, read.minHardness);
    EXPECT_EQ(0.0f, read.maxHardness);
}

TEST(JointValueTypesTest, RecordsRoundTripUnderTheirTypeNames)
{
    JointDrive drive{3, 50, 5, 20};
    const TypeTree driveTree = JointValueTree(drive);
    EXPECT_EQ("JointDrive", driveTree.m_Type);
    // The version comes from the SetVersion call inside JointDrive's Transfer.
    EXPECT_EQ(2, driveTree.m_Version);
    EXPECT_EQ((std::vector<std::string>{"mode", "positionSpring", "positionDamper", "maximumForce"}), ChildNames(driveTree));
    std::vector<uint8_t> driveBytes = WriteJointValue(drive);
    const JointDrive readDrive = ReadJointValue<JointDrive>(driveBytes);
    EXPECT_EQ(3, readDrive.mode);
    EXPECT_EQ(20.0f, readDrive.maximumForce);

    // 200 lies outside the range a twist limit may have; streaming does not clamp, so it must
    // survive the round trip.
    SoftJointLimit limit{200, 0.5f, 3, 4};
    EXPECT_EQ((std::vector<std::string>{"limit", "bounciness", "spring", "damper"}), ChildNames(JointValueTree(limit)));
    std::vector<uint8_t> limitBytes = WriteJointValue(limit);
    EXPECT_EQ(200.0f, ReadJointValue<SoftJointLimit>(limitBytes).limit);

    JointMotor motor{90, 10, 1};
    const TypeTree motorTree = JointValueTree(motor);
    ASSERT_EQ(3u, motorTree.m_Children.size());
    // The last child is freeSpin, shown as a toggle. The next check takes the second child, force,
    // which is transferred without the setting flag, unlike targetVelocity before it.
    EXPECT_EQ(kMetaFlagToggle.GetBits(), motorTree.m_Children.back().m_MetaFlag.GetBits() & kMetaFlagToggle.GetBits());
    EXPECT_EQ(0u, std::next(motorTree.m_Children.begin())->m_MetaFlag.GetBits() & kMetaFlagSetting.GetBits());
    std::vector<uint8_t> motorBytes = WriteJointValue(motor);
    EXPECT_EQ(1, ReadJointValue<JointMotor>(motorBytes).freeSpin);

    // These values lie far from the record's defaults where it matters: an asymptoteValue that was
    // not read would show 0.01, not 10000.
    WheelFrictionCurve curve{1, 20000, 2, 10000, 1};
    EXPECT_EQ("WheelFrictionCurve", JointValueTree(curve).m_Type);
    std::vector<uint8_t> curveBytes = WriteJointValue(curve);
    EXPECT_EQ(10000.0f, ReadJointValue<WheelFrictionCurve>(curveBytes).asymptoteValue);
    EXPECT_EQ(1.0f, ConvertWheelFrictionCurve(curve).stiffnessFactor);
}

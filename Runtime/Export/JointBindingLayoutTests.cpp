// The managed joint and wheel records, laid out by the runtime as the bindings copy them: the
// reference-free records byte for byte as the engine's, the motor's free-spin flag at byte 8, and
// WheelHit at 72 bytes with its collider reference at 64.
#include "Runtime/Dynamics/JointValueTypes.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>

namespace
{
// Checks that the runtime lays out the script-side joint and wheel records like the engine's
// structs. Bindings such as the hinge motor's read and write script memory through engine struct
// pointers, so a differing size or offset would make them touch the wrong bytes. The test compares
// all sizes first, then selected field offsets.
MonoClass* JointRecordClass(const char* name)
{
    // EXPECT is used because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_NE(GetHostTestImage(), nullptr);
    MonoImage* engine = GetEngineScriptingImage();
    return engine != nullptr ? mono_class_from_name(engine, "OrvikEngine", name) : nullptr;
}

int JointRecordFieldOffset(MonoClass* klass, const char* field)
{
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    EXPECT_NE(found, nullptr) << field;
    // The runtime counts field offsets from the start of a boxed object, so the object header is
    // subtracted to match offsetof: with a 16-byte header, 24 becomes 8. A missing field gives -1,
    // which no offsetof equals.
    return found != nullptr ? static_cast<int>(mono_field_get_offset(found)) - static_cast<int>(sizeof(MonoObject))
                            : -1;
}
} // namespace

TEST(JointBindingLayout, ManagedRecordsHaveTheEngineLayouts)
{
    struct Record
    {
        const char* name;
        size_t size;
    };
    for (const Record& record :
         {Record{"JointSpring", sizeof(JointSpring)}, Record{"JointMotor", sizeof(JointMotor)},
          Record{"JointLimits", sizeof(JointLimits)}, Record{"SoftJointLimit", sizeof(SoftJointLimit)},
          Record{"JointDrive", sizeof(JointDrive)}, Record{"WheelFrictionCurve", sizeof(WheelFrictionCurve)},
          Record{"WheelHit", sizeof(WheelHit)}})
    {
        MonoClass* klass = JointRecordClass(record.name);
        ASSERT_NE(klass, nullptr) << record.name;
        uint32_t alignment = 0;
        EXPECT_EQ(static_cast<int>(record.size), mono_class_value_size(klass, &alignment)) << record.name;
    }
    // Equal sizes do not show that the fields are in the same order, so offsets are compared too.
    // The loop has already asserted that these classes exist.
    EXPECT_EQ(static_cast<int>(offsetof(JointMotor, freeSpin)),
              JointRecordFieldOffset(JointRecordClass("JointMotor"), "m_FreeSpin"));
    EXPECT_EQ(static_cast<int>(offsetof(JointLimits, max)),
              JointRecordFieldOffset(JointRecordClass("JointLimits"), "m_Max"));
    EXPECT_EQ(static_cast<int>(offsetof(WheelHit, collider)),
              JointRecordFieldOffset(JointRecordClass("WheelHit"), "m_Collider"));
    EXPECT_EQ(static_cast<int>(offsetof(WheelHit, sidewaysSlip)),
              JointRecordFieldOffset(JointRecordClass("WheelHit"), "m_SidewaysSlip"));
}

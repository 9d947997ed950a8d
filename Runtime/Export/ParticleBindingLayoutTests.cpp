// The two particle records that cross the boundary in place, laid out by the runtime as the
// engine's structs: the managed Particle (60 bytes; size, rotation, angular velocity, the two
// energies, then the colour) and the emit record (56 bytes), field by field.
#include "Runtime/Export/ParticleEmitterBindings.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>

namespace
{
// Compares the managed classes, as the Mono runtime lays them out, with the engine's C++ structs.
// Each test lists managed field names beside the offsetof values of the matching struct members.
// The shared helper looks up the class by name, then checks its size, its stride in an array and
// the offset of each listed field. A field added to either record must be added to its list too,
// or only the size checks can notice it.
struct ParticleLayoutField
{
    const char* m_Name;
    size_t m_Offset;
};

// Asks for the host's test image before the engine image. The expectation does not stop the
// function, so a missing engine image is turned into null here and reported by the caller's
// assertion.
MonoClass* ParticleLayoutClass(const char* name)
{
    EXPECT_NE(GetHostTestImage(), nullptr);
    MonoImage* engine = GetEngineScriptingImage();
    return engine != nullptr ? mono_class_from_name(engine, "OrvikEngine", name) : nullptr;
}

// A failed ASSERT leaves only this helper, so the checks that follow the call in a test still run.
void ExpectParticleLayout(const char* className, size_t size, std::initializer_list<ParticleLayoutField> fields)
{
    MonoClass* klass = ParticleLayoutClass(className);
    ASSERT_NE(klass, nullptr) << className;
    uint32_t alignment = 0;
    // This is the size of the bare value, without the object header a boxed one carries. The
    // alignment is an output of the call and is not compared.
    EXPECT_EQ(static_cast<int>(size), mono_class_value_size(klass, &alignment)) << className;
    // Records in an array are walked in place, so the distance between elements has to equal the
    // C++ size as well.
    EXPECT_EQ(static_cast<int>(size), mono_array_element_size(mono_array_class_get(klass, 1))) << className;
    for (const ParticleLayoutField& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(klass, field.m_Name);
        ASSERT_NE(found, nullptr) << className << "." << field.m_Name;
        // Mono counts field offsets from the start of the boxed object, even for a value type.
        // With a 16-byte header, a field reported at 60 lies at 44 in the bare record.
        EXPECT_EQ(field.m_Offset, mono_field_get_offset(found) - sizeof(MonoObject))
            << className << "." << field.m_Name;
    }
}
} // namespace

TEST(ParticleBindingLayout, TheManagedParticleIsTheEnginesManagedRecord)
{
    ExpectParticleLayout("Particle", sizeof(ManagedParticle),
                         {{"m_Position", offsetof(ManagedParticle, position)},
                          {"m_Velocity", offsetof(ManagedParticle, velocity)},
                          {"m_Size", offsetof(ManagedParticle, size)},
                          {"m_Rotation", offsetof(ManagedParticle, rotation)},
                          {"m_AngularVelocity", offsetof(ManagedParticle, angularVelocity)},
                          {"m_Energy", offsetof(ManagedParticle, energy)},
                          {"m_StartEnergy", offsetof(ManagedParticle, startEnergy)},
                          {"m_Color", offsetof(ManagedParticle, color)}});
    // Fixed numbers catch a change made to both sides at once, which the comparison above would
    // accept.
    EXPECT_EQ(60u, sizeof(ManagedParticle));
    // Two vectors of 12 bytes and five floats of 4 come first: 24 + 20 = 44. The colour's 16 bytes
    // then end the record at 60.
    EXPECT_EQ(44u, offsetof(ManagedParticle, color));
}

TEST(ParticleBindingLayout, TheEmitRecordIsTheBindingsStruct)
{
    ExpectParticleLayout("InternalEmitParticleArguments", sizeof(InternalEmitParticleArguments),
                         {{"pos", offsetof(InternalEmitParticleArguments, pos)},
                          {"velocity", offsetof(InternalEmitParticleArguments, velocity)},
                          {"size", offsetof(InternalEmitParticleArguments, size)},
                          {"energy", offsetof(InternalEmitParticleArguments, energy)},
                          {"color", offsetof(InternalEmitParticleArguments, color)},
                          {"rotation", offsetof(InternalEmitParticleArguments, rotation)},
                          {"angularVelocity", offsetof(InternalEmitParticleArguments, angularVelocity)}});
    // Two vectors (24), size and energy (8) and the colour (16) come before the rotation: 24 + 8 +
    // 16 = 48.
    EXPECT_EQ(48u, offsetof(InternalEmitParticleArguments, rotation));
}

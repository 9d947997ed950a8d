// The managed value types and the property block that the rendering bindings read in place, laid
// out by the runtime as the bindings assume: CombineInstance elements of 80 bytes (mesh reference,
// sub-mesh index at 8, matrix at 12), BoneWeight of 32 bytes as the engine's skin record, and
// the property block's engine pointer right after the object header.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <utility>
#include <vector>

namespace
{
MonoClass* RenderingEngineClass(const char* name)
{
    EXPECT_NE(GetHostTestImage(), nullptr);
    MonoImage* engine = GetEngineScriptingImage();
    return engine != nullptr ? mono_class_from_name(engine, "OrvikEngine", name) : nullptr;
}

// A field's offset from the start of the value (value types) or the object (classes).
int RenderingFieldOffset(MonoClass* klass, const char* field, bool valueType)
{
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    EXPECT_NE(found, nullptr) << field;
    if (found == nullptr)
        return -1;
    const int header = valueType ? static_cast<int>(sizeof(MonoObject)) : 0;
    return static_cast<int>(mono_field_get_offset(found)) - header;
}
} // namespace

TEST(RenderingBindingLayout, ValueTypesAndTheBlockPointerSitWhereTheBindingsReadThem)
{
    MonoClass* combine = RenderingEngineClass("CombineInstance");
    ASSERT_NE(combine, nullptr);
    uint32_t alignment = 0;
    EXPECT_EQ(80, mono_class_value_size(combine, &alignment));
    EXPECT_EQ(0, RenderingFieldOffset(combine, "m_Mesh", true));
    EXPECT_EQ(8, RenderingFieldOffset(combine, "m_SubMeshIndex", true));
    EXPECT_EQ(12, RenderingFieldOffset(combine, "m_Transform", true));
    // Array elements follow at the value size.
    EXPECT_EQ(80, mono_array_element_size(mono_array_class_get(combine, 1)));

    MonoClass* boneWeight = RenderingEngineClass("BoneWeight");
    ASSERT_NE(boneWeight, nullptr);
    EXPECT_EQ(static_cast<int>(sizeof(BoneInfluence)), mono_class_value_size(boneWeight, &alignment));
    EXPECT_EQ(16, RenderingFieldOffset(boneWeight, "m_BoneIndex0", true));

    MonoClass* block = RenderingEngineClass("MaterialPropertyBlock");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<int>(sizeof(MonoObject)), RenderingFieldOffset(block, "nativeBlock", false));
}

// The drawing records of Graphics and the screen's Resolution, read in place by their bindings:
// references take 8 bytes, so the 32-bit offsets move and the records grow.
TEST(RenderingBindingLayout, DrawingRecordsAndResolutionHaveTheirSixtyFourBitLayouts)
{
    struct Expected
    {
        const char* klass;
        int size;
        std::vector<std::pair<const char*, int>> fields;
    };
    const Expected records[] = {
        {"Internal_DrawMeshTRArguments",
         72,
         {{"properties", 0},
          {"material", 8},
          {"mesh", 16},
          {"camera", 24},
          {"layer", 32},
          {"submeshIndex", 36},
          {"rotation", 40},
          {"position", 56}}},
        {"Internal_DrawMeshMatrixArguments", 104, {{"camera", 24}, {"submeshIndex", 36}, {"matrix", 40}}},
        {"InternalDrawTextureArguments",
         72,
         {{"screenRect", 0},
          {"texture", 16},
          {"sourceRect", 24},
          {"leftBorder", 40},
          {"bottomBorder", 52},
          {"color", 56},
          {"mat", 64}}},
        {"Resolution", 16, {{"m_Width", 0}, {"m_RefreshRate", 8}, {"m_Reserved", 12}}},
    };
    for (const Expected& record : records)
    {
        MonoClass* klass = RenderingEngineClass(record.klass);
        ASSERT_NE(klass, nullptr) << record.klass;
        uint32_t alignment = 0;
        EXPECT_EQ(record.size, mono_class_value_size(klass, &alignment)) << record.klass;
        for (const auto& field : record.fields)
            EXPECT_EQ(field.second, RenderingFieldOffset(klass, field.first, true))
                << record.klass << "." << field.first;
    }
}

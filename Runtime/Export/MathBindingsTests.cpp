// Tests of the math bindings' native side: the managed math types have the engine's layouts
// (sizes and field offsets read from the runtime), and the look-rotation fall-back logs its one
// line, as a plain log entry naming the binding unit, once per call with a zero forward vector.
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <string>
#include <vector>

namespace
{
// Gives null both when the engine image is absent and when the class is not in it, so callers
// check the result before using it.
MonoClass* EngineClass(const char* name)
{
    MonoImage* image = GetEngineScriptingImage();
    return image != nullptr ? mono_class_from_name(image, "OrvikEngine", name) : nullptr;
}

// The field's offset inside the unboxed value.
int ValueFieldOffset(MonoClass* klass, const char* field)
{
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    // No row expects a negative offset, so a renamed or missing field shows up as a failed
    // comparison.
    if (found == nullptr)
        return -1;
    // Mono counts field offsets from the start of the boxed object, even for value types. With a
    // 16-byte header, z of Vector3 is reported at 24 and becomes 8 here.
    return static_cast<int>(mono_field_get_offset(found)) - static_cast<int>(sizeof(MonoObject));
}

TEST(MathBindings, ManagedValueTypesHaveTheEngineLayouts)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    // One row checks the size of a type and the offset of one field. Matrix4x4 has two rows
    // because one offset alone says little about the element order: m32 is row 3 of column 2, so 2
    // * 4 + 3 = 11.
    struct Layout
    {
        const char* managed;
        size_t nativeSize;
        const char* field;
        size_t nativeOffset;
    };
    const Layout layouts[] = {
        {"Vector2", 2 * sizeof(float), "y", sizeof(float)},
        {"Vector3", sizeof(Vector3f), "z", offsetof(Vector3f, z)},
        {"Vector4", 4 * sizeof(float), "w", 3 * sizeof(float)},
        {"Quaternion", sizeof(Quaternionf), "w", offsetof(Quaternionf, w)},
        {"Matrix4x4", sizeof(Matrix4x4f), "m01", 4 * sizeof(float)}, // column-major: (0, 1) is index 4
        {"Matrix4x4", sizeof(Matrix4x4f), "m32", 11 * sizeof(float)},
        {"Rect", sizeof(Rectf), "m_Height", offsetof(Rectf, height)},
        {"Bounds", sizeof(AABB), "m_Extents", offsetof(AABB, m_Extent)},
        {"Ray", sizeof(Ray), "m_Direction", offsetof(Ray, m_Direction)},
        {"Plane", 4 * sizeof(float), "m_Distance", 3 * sizeof(float)},
        {"Color", sizeof(ColorRGBAf), "a", offsetof(ColorRGBAf, a)},
        {"Color32", sizeof(ColorRGBA32), "a", offsetof(ColorRGBA32, a)},
    };
    for (const Layout& layout : layouts)
    {
        MonoClass* klass = EngineClass(layout.managed);
        // A missing class ends the test, as the calls below need a class. The two comparisons only
        // record a failure, so the remaining rows are still checked.
        ASSERT_NE(klass, nullptr) << layout.managed;
        uint32_t alignment = 0;
        EXPECT_EQ(static_cast<int>(layout.nativeSize), mono_class_value_size(klass, &alignment)) << layout.managed;
        EXPECT_EQ(static_cast<int>(layout.nativeOffset), ValueFieldOffset(klass, layout.field))
            << layout.managed << "." << layout.field;
    }
}

struct LoggedEntry
{
    std::string message;
    int mode;
};

// The log hook is a plain function pointer with no context argument, so it needs a list it can
// reach from anywhere. The list outlives a test, which is why the test clears it before installing
// the hook.
std::vector<LoggedEntry>& LoggedEntries()
{
    static std::vector<LoggedEntry> s_Entries;
    return s_Entries;
}

void RecordMode(const char* message, int mode)
{
    LoggedEntries().push_back(LoggedEntry{message, mode});
}

// The vectors are taken by value so that their addresses can go into the argument array:
// mono_runtime_invoke wants a pointer to the raw data of a value type. The result comes back boxed
// and is copied out. ASSERT macros cannot be used in a function that returns a value, so failures
// are recorded with EXPECT. The identity returned then is also what the zero-vector cases expect,
// so only those EXPECT lines reveal a failed call.
Quaternionf CallLookRotation(Vector3f forward, Vector3f upwards)
{
    MonoClass* quaternion = EngineClass("Quaternion");
    MonoMethod* method =
        quaternion != nullptr ? mono_class_get_method_from_name(quaternion, "LookRotation", 2) : nullptr;
    EXPECT_NE(method, nullptr);
    if (method == nullptr)
        return Quaternionf::identity();
    void* arguments[] = {&forward, &upwards};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr);
    return result != nullptr ? *static_cast<Quaternionf*>(mono_object_unbox(result)) : Quaternionf::identity();
}

TEST(MathBindings, LookRotationOfAZeroForwardLogsOncePerCallAndGivesTheIdentity)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    LogCapture capture;
    ConsoleCapture console;
    LoggedEntries().clear();
    SetLogPreprocessHook(&RecordMode);

    EXPECT_EQ(Quaternionf::identity(), CallLookRotation(Vector3f::zero, Vector3f::yAxis));
    // A vector of length 0.000001 is not exactly zero but has to be treated as zero, with its own
    // log line.
    EXPECT_EQ(Quaternionf::identity(), CallLookRotation(Vector3f(0.000001f, 0.0f, 0.0f), Vector3f::yAxis));
    // Parallel to upwards: the shortest turn of the z axis onto forward, without a report.
    const Quaternionf parallel = CallLookRotation(Vector3f::yAxis, Vector3f::yAxis);
    // Removed before the first ASSERT below, which would return early and leave the hook installed
    // for later tests.
    SetLogPreprocessHook(nullptr);

    // Turning z onto y is -90 degrees about x, so x is sin(-45°) = -0.7071 and w is cos(-45°) =
    // 0.7071.
    EXPECT_NEAR(-0.70710677f, parallel.x, 1e-6f);
    EXPECT_NEAR(0.70710677f, parallel.w, 1e-6f);
    const std::vector<LogCapture::Entry> entries = capture.TakeEntries();
    // Three calls but two entries, as the parallel case must log nothing. Both sizes are asserted
    // because the loop indexes the two lists together.
    ASSERT_EQ(2u, entries.size());
    ASSERT_EQ(2u, LoggedEntries().size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ("Look rotation viewing vector is zero", entries[i].message);
        EXPECT_EQ(kLogTypeLog, entries[i].type);
        EXPECT_EQ(kLogModeLog, LoggedEntries()[i].mode);
    }
    // The entry names the script API's binding unit as its source.
    const std::string text = console.TakeText();
    EXPECT_NE(std::string::npos, text.find("(Filename: Runtime/Export/Generated/Math Line: 38)")) << text;
}
} // namespace

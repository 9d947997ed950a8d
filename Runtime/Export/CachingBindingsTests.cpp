// The managed CacheIndex against the native record the index binding writes into its array:
// the runtime's size and field offsets of the loaded class.
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Export/CachingBindings.h"
#include "Runtime/Mono/ScriptingImages.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(CachingBindings, CacheIndexHasTheNativeRecordsLayout)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    MonoClass* klass = mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "CacheIndex");
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(int(sizeof(ManagedCacheIndex)), mono_class_array_element_size(klass));
    struct Field
    {
        const char* name;
        size_t offset;
    };
    const Field fields[] = {
        {"name", offsetof(ManagedCacheIndex, name)},
        {"bytesUsed", offsetof(ManagedCacheIndex, bytesUsed)},
        {"expires", offsetof(ManagedCacheIndex, expires)},
    };
    for (const Field& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(klass, field.name);
        ASSERT_NE(found, nullptr) << field.name;
        // A value type's field offsets count the boxed object's header (vtable and sync words).
        EXPECT_EQ(field.offset + 2 * sizeof(void*), size_t(mono_field_get_offset(found))) << field.name;
    }
}

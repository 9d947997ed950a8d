/*
 * Checks how NamedObject stores its name and what a bare EditorExtension answers by default. One
 * test builds a local subclass directly and gives it an instance ID by hand; the other creates its
 * object by class ID. Both register the engine classes first and destroy their object at the end.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// NamedObject is abstract in the registry; tests make a plain one directly.
class TestNamedObject : public NamedObject
{
public:
    TestNamedObject(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}
};
} // namespace

TEST(NamedObject, NameStartsEmptyAndChangesOnlyToADifferentName)
{
    RegisterEngineClassesForTests();
    Object* object = ProduceObject<TestNamedObject>(&GetDefaultAllocator(), kCreateObjectDefault);
    AllocateInstanceId(object);
    EXPECT_STREQ("", object->GetName());
    // The test subclass declares no engine class of its own, so it reports the ID of NamedObject.
    EXPECT_EQ(kClassIDNamedObject, object->GetInstanceClassID());
    EXPECT_FALSE(static_cast<EditorExtension*>(object)->IsPrefabTemplate());

    object->SetName("Crate");
    // Keeps the address, because comparing text could not show whether an equal name was assigned
    // again.
    const char* before = object->GetName();
    object->SetName("Crate"); // equal: the string is left untouched
    EXPECT_EQ(before, object->GetName());
    object->SetName("Hurdle");
    EXPECT_STREQ("Hurdle", object->GetName());
    DestroyEngineObject(object);
}

TEST(EditorExtension, IsNeverAPrefabTemplate)
{
    RegisterEngineClassesForTests();
    Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(kClassIDEditorExtension, object->GetInstanceClassID());
    EXPECT_FALSE(static_cast<EditorExtension*>(object)->IsPrefabTemplate());
    EXPECT_STREQ("", object->GetName()); // Object's empty name
    DestroyEngineObject(object);
}

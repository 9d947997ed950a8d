// The managed Collision made from a contact record, as each side of the pair sees it. Engine
// objects without physics classes stand in for the bodies and colliders: only their wrappers are
// compared.
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Export/PhysicsBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
class CollisionConversionTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        Load({"OrvikEngine.dll"});
        // The conversion returns null without this class, so a failed load is reported here and
        // the test body does not run.
        ASSERT_NE(nullptr, GetCommonScriptingClasses().m_Collision);
    }
    void TearDown() override
    {
        // The objects go before the base class tears down the host they were made in.
        for (int instanceID : m_Objects)
            DestroyEngineObject(LookupObjectByInstanceId(instanceID));
        HostManagerTest::TearDown();
    }
    int Make()
    {
        Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
        m_Objects.push_back(object->GetInstanceID());
        return object->GetInstanceID();
    }
    // T must have the size and layout of the managed field, because mono_field_get_value copies
    // the field's bytes into value. For a reference field that is the object pointer itself.
    template <class T> T Field(MonoObject* object, const char* name)
    {
        T value;
        mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
        return value;
    }
    static MonoObject* Wrapper(int instanceID)
    {
        return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(LookupObjectByInstanceId(instanceID)));
    }

    std::vector<int> m_Objects;
};

// Repeats the layout of ManagedContactPoint, which is hidden in the unnamed namespace of the
// bindings. The two must be changed together, since this struct's size is used to address the
// array elements.
struct ContactPointView
{
    Vector3f point;
    Vector3f normal;
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};

TEST_F(CollisionConversionTest, EachSideSeesTheOtherPartyAndItsVelocity)
{
    ContactPairRecord record = {};
    record.events = 2;
    record.bodyA = Make();
    record.colliderA = Make();
    record.colliderB = Make(); // B is static: no body
    record.relativeVelocity = Vector3f(0, -2, 0);
    record.contacts.push_back(ContactPointRecord{record.colliderA, record.colliderB, Vector3f(1, 0, 0), Vector3f(0, 1, 0)});

    for (uint8_t flipped : {0, 1})
    {
        SCOPED_TRACE(static_cast<int>(flipped));
        record.flipped = flipped;
        MonoObject* collision = ContactPairRecordToCollision(&record);
        ASSERT_NE(nullptr, collision);
        const Vector3f velocity = Field<Vector3f>(collision, "m_RelativeVelocity");
        EXPECT_EQ(flipped ? Vector3f(0, -2, 0) : Vector3f(0, 2, 0), velocity);
        // bodyB was left at 0, so side A sees no rigidbody, while side B sees the wrapper of
        // bodyA.
        EXPECT_EQ(flipped ? Wrapper(record.bodyA) : nullptr, Field<MonoObject*>(collision, "m_Rigidbody"));
        EXPECT_EQ(Wrapper(flipped ? record.colliderA : record.colliderB), Field<MonoObject*>(collision, "m_Collider"));
        MonoArray* contacts = Field<MonoArray*>(collision, "m_Contacts");
        ASSERT_EQ(1u, mono_array_length(contacts));
        const ContactPointView& contact =
            *reinterpret_cast<ContactPointView*>(mono_array_addr_with_size(contacts, sizeof(ContactPointView), 0));
        EXPECT_EQ(Vector3f(1, 0, 0), contact.point);
        EXPECT_EQ(flipped ? Vector3f(0, -1, 0) : Vector3f(0, 1, 0), contact.normal);
        EXPECT_EQ(Wrapper(flipped ? record.colliderB : record.colliderA), contact.thisCollider);
        EXPECT_EQ(Wrapper(flipped ? record.colliderA : record.colliderB), contact.otherCollider);
    }
    // The record itself is left as it was.
    EXPECT_EQ(Vector3f(0, -2, 0), record.relativeVelocity);
    EXPECT_EQ(Vector3f(0, 1, 0), record.contacts[0].normal);
}
} // namespace

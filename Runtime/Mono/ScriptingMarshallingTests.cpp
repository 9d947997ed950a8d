// Tests of strings, arrays and type helpers across the managed boundary, and of the method
// lookups.
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

namespace
{
// Exercises the marshalling helpers and the method lookups against a live runtime and the managed
// classes of a host test image. Most tests push a native value across the boundary and read it
// back, or compare a result with what the runtime itself reports. The fixture requires the image
// before each test, because the managed classes are looked up by namespace and name. The payload
// test also captures the log, since a mismatched controller hit must both refuse the call and
// report one error.
class ScriptingMarshallingTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to look up
    // classes without the image.
    void SetUp() override { ASSERT_NE(GetHostTestImage(), nullptr); }
};

TEST_F(ScriptingMarshallingTest, StringsRoundTripWhateverTheirLengthAndContent)
{
    // The lengths sit on both sides of the short-string limit. 256 ASCII units fill the buffer
    // exactly and 300 go straight to the runtime. 255 units plus one accented letter are also 256
    // units, but the last is not ASCII, so the copy is abandoned at its final step. The astral
    // character takes two UTF-16 units.
    const std::string cases[] = {
        "",
        "ten chars.",
        std::string(256, 'a'),
        std::string(300, 'b'), // past the short-string buffer: same result through the runtime
        "h\xc3\xa9llo \xe2\x9c\x93",
        std::string(255, 'c') + "\xc3\xa9",
        std::string("\xf0\x9f\x98\x80 astral"),
    };
    // The byte length is printed on failure, which tells the long repeated strings apart.
    for (const std::string& text : cases)
        EXPECT_EQ(ManagedStringToString(CreateManagedStringFromString(text)), text) << text.size();
}

TEST_F(ScriptingMarshallingTest, TextTheRuntimeCannotTakeBecomesTheEmptyString)
{
    EXPECT_EQ(ManagedStringToString(nullptr), "");
    EXPECT_EQ(mono_string_length(CreateManagedString(nullptr)), 0);
    // The literal is split because a hex escape takes every hex digit that follows, and B is one.
    // The byte E9 opens a three-byte UTF-8 sequence that B cannot continue, and the whole text is
    // lost, not just the bad byte.
    EXPECT_EQ(mono_string_length(CreateManagedString("A\xe9"
                                                     "B")),
              0);
    // The byte form stops at the first zero byte.
    EXPECT_EQ(ManagedStringToString(CreateManagedStringFromBytes("ab\0cd", 5)), "ab");
    // Here the length does the cutting: no zero byte follows the third character in the source.
    EXPECT_EQ(ManagedStringToString(CreateManagedStringFromBytes("abcdef", 3)), "abc");
}

TEST_F(ScriptingMarshallingTest, ArraysCopyTheirElementsAndNullSourceGivesAnEmptyArray)
{
    const int values[] = {3, 1, 4, 1, 5};
    MonoArray* array = CreateManagedArray(values, 5, mono_get_int32_class());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(GetManagedArrayLength(array), 5u);
    // Compares 20 bytes, five Int32 elements, with the native source.
    EXPECT_EQ(std::memcmp(GetManagedArrayData<int>(array), values, sizeof(values)), 0);

    const double doubles[] = {0.5, -2.25};
    MonoArray* doubleArray = CreateManagedArray(doubles, 2, mono_get_double_class());
    // Reading the second element checks the stride as well as the value: it lies 8 bytes in, the
    // element size of a double.
    EXPECT_EQ(GetManagedArrayData<double>(doubleArray)[1], -2.25);

    // The count of 7 must be dropped along with the missing source; an array of seven zeros would
    // be a wrong answer.
    MonoArray* empty = CreateManagedArray(nullptr, 7, mono_get_int32_class());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetManagedArrayLength(empty), 0u);
    EXPECT_EQ(GetManagedArrayLengthOrZero(nullptr), 0u);
}

TEST_F(ScriptingMarshallingTest, BooleanTestIsTrueOnlyForABoxedTrue)
{
    mono_byte yes = 1, no = 0;
    // Its data is non-zero, so only the class test can make the boxed form answer false.
    int one = 1;
    EXPECT_TRUE(IsManagedBooleanTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(IsManagedBooleanTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no)));
    EXPECT_FALSE(IsManagedBooleanTrue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(IsManagedBooleanTrue(nullptr));
}

TEST_F(ScriptingMarshallingTest, TypeObjectsGiveTheirClass)
{
    MonoClass* target = GetHostTestClass("OrvikHostTests", "Target");
    // Builds the System.Type object that managed code would get from typeof, so the conversion
    // below has to lead back to the same class pointer.
    MonoObject* type =
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(target)));
    EXPECT_EQ(ReflectionTypeToClass(type), target);
    EXPECT_EQ(ReflectionTypeToClass(nullptr), nullptr);
}

TEST_F(ScriptingMarshallingTest, ScriptClassesMapToTheirNearestEngineClass)
{
    // Has to come before the lookups, which find class IDs by registered name.
    RegisterEngineClassesForTests();
    struct Case
    {
        const char* nameSpace;
        const char* name;
        int classID;
    };
    // The cases cover a script class resolved through a base, an engine class resolved directly,
    // and chains that end without any engine class and so give -1.
    const Case cases[] = {
        {"Game", "Settings", 114}, // a ScriptableObject counts as a MonoBehaviour
        {"OrvikEngine", "ScriptableObject", 114},
        {"Game", "Mover", 4},
        {"Game", "Helper", -1},
        {"OrvikHostTests", "Target", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNativeClassIDForScriptingClass(GetHostTestClass(c.nameSpace, c.name)), c.classID) << c.name;
}

TEST_F(ScriptingMarshallingTest, MethodLookupsSearchTheClassThenItsBases)
{
    MonoClass* target = GetHostTestClass("OrvikHostTests", "Target");
    MonoClass* derived = GetHostTestClass("OrvikHostTests", "Derived");
    MonoClass* sequence = GetHostTestClass("OrvikHostTests", "Sequence");

    MonoMethod* takeInt = FindMethodByName(target, "TakeInt", kScriptingInstanceMethod);
    ASSERT_NE(takeInt, nullptr);
    EXPECT_STREQ(mono_method_get_name(takeInt), "TakeInt");
    // The name exists but with the other kind, so the lookup must answer null and not settle for a
    // match by name alone.
    EXPECT_EQ(FindMethodByName(target, "TakeInt", kScriptingStaticMethod), nullptr);
    EXPECT_NE(FindMethodByName(target, "StaticTakeInt", kScriptingStaticMethod), nullptr);
    EXPECT_EQ(FindMethodByName(target, "StaticTakeInt", kScriptingInstanceMethod), nullptr);
    // From a base class (System.Object).
    MonoMethod* toString = FindMethodByName(derived, "ToString", kScriptingInstanceMethod);
    ASSERT_NE(toString, nullptr);
    // The declaring class shows where the search ended: it passed Derived and its nearer bases and
    // found the method on System.Object.
    EXPECT_STREQ(mono_class_get_name(mono_method_get_class(toString)), "Object");

    EXPECT_NE(FindParameterlessInstanceMethod(target, "TakeNone"), nullptr);
    // TakeInt exists on the class but takes a parameter, so the name match is not enough.
    EXPECT_EQ(FindParameterlessInstanceMethod(target, "TakeInt"), nullptr);

    // An explicit interface implementation carries the interface's name in front.
    MonoMethod* current = FindMethodBySuffix(sequence, "get_Current");
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(mono_method_get_name(current), "System.Collections.IEnumerator.get_Current");
    EXPECT_EQ(FindMethodBySuffix(target, "NoSuchMethod"), nullptr);
}
TEST_F(ScriptingMarshallingTest, MessagePayloadsBecomeTheArgumentTheParameterTakes)
{
    MonoClass* target = GetHostTestClass("OrvikHostTests", "Target");
    ASSERT_NE(target, nullptr);
    // Asks for exactly one parameter, which is what MessageDataToScriptArgument requires of its
    // method.
    auto method = [&](const char* name) { return mono_class_get_method_from_name(target, name, 1); };
    // Shared by all the calls below, so the test also relies on each call resetting it.
    ScriptMessageArgument argument;

    ASSERT_TRUE(MessageDataToScriptArgument(method("TakeBool"), MessageData::FromBool(true), 0, argument));
    // Comparing addresses, not only values, shows that the primitive travels by pointer to the
    // argument's own storage.
    EXPECT_EQ(argument.m_Value, &argument.m_Bool);
    EXPECT_EQ(argument.m_Bool, 1);
    ASSERT_TRUE(MessageDataToScriptArgument(method("TakeFloat"), MessageData::FromFloat(1.5f), 0, argument));
    EXPECT_EQ(argument.m_Value, &argument.m_Float);
    EXPECT_EQ(argument.m_Float, 1.5f);
    // An int payload travels as an int whatever the parameter.
    ASSERT_TRUE(MessageDataToScriptArgument(method("TakeObject"), MessageData::FromInt(-7), 0, argument));
    EXPECT_EQ(argument.m_Value, &argument.m_Int);
    EXPECT_EQ(argument.m_Int, -7);

    // Opened before the collision refusal, so the empty check further down proves that neither
    // that refusal nor the accepted hit logs anything.
    LogCapture log;
    // No collision reaches a script before physics delivers them.
    EXPECT_FALSE(MessageDataToScriptArgument(
        method("TakeObject"), MessageData::FromRecord(nullptr, kMessageParameterCollision), 0, argument));
    // A controller hit passes as the managed object it is, when it fits the parameter.
    MonoObject* derived = NewHostTestObject("Derived");
    ASSERT_NE(derived, nullptr);
    ASSERT_TRUE(MessageDataToScriptArgument(
        method("TakeBase"), MessageData::FromRecord(derived, kMessageParameterControllerColliderHit), 0, argument));
    // Unlike the primitives, a managed object is passed as its own pointer and not as the address
    // of a field.
    EXPECT_EQ(argument.m_Value, derived);
    EXPECT_TRUE(log.Take().empty());
    // Target does not derive from Base, so the instance test in the converter fails.
    MonoObject* other = NewHostTestObject("Target");
    EXPECT_FALSE(MessageDataToScriptArgument(
        method("TakeBase"), MessageData::FromRecord(other, kMessageParameterControllerColliderHit), 0, argument));
    std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, kLogTypeError);
    // The class of the object that was sent comes first in the message, then the parameter's
    // class.
    EXPECT_EQ(entries[0].message,
              "TakeBase couldn't be called because the expected parameter Target doesn't match Base.");
}
} // namespace

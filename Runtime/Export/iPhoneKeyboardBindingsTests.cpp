// The keyboard constructor record as the runtime lays out the managed struct: the binding reads
// it through a reference, so the managed layout (not the marshalled one) must match.
#include "Runtime/Export/iPhoneKeyboardBindings.h"

#include "Runtime/Mono/ScriptingHostTestSupport.h"

#include <gtest/gtest.h>

TEST(iPhoneKeyboardBindingsTest, ConstructorRecordMatchesTheManagedLayout)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    MonoImage* engine = GetMonoManagerPtr()->GetAssemblyImage(0);
    MonoClass* record =
        mono_class_from_name(engine, "OrvikEngine", "iPhoneKeyboard_InternalConstructorHelperArguments");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<int>(sizeof(iPhoneKeyboard_InternalConstructorHelperArguments)),
              mono_class_value_size(record, nullptr));
    // Field offsets of a value type count the object header, which a reference to it lacks.
    const int header = static_cast<int>(sizeof(MonoObject));
    const struct
    {
        const char* name;
        size_t offset;
    } fields[] = {
        {"text", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Text)},
        {"textPlaceholder", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Placeholder)},
        {"keyboardType", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_KeyboardType)},
        {"autocorrection", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Autocorrection)},
        {"multiline", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Multiline)},
        {"secure", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Secure)},
        {"alert", offsetof(iPhoneKeyboard_InternalConstructorHelperArguments, m_Alert)},
    };
    for (const auto& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(record, field.name);
        ASSERT_NE(found, nullptr) << field.name;
        EXPECT_EQ(static_cast<int>(field.offset), static_cast<int>(mono_field_get_offset(found)) - header)
            << field.name;
    }
}

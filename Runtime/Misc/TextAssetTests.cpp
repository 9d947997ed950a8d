// Text assets and script assets as serialized: their fields, versions and flags, and a write and
// read that keeps every byte of a text that is not UTF-8.
#include "Runtime/Misc/TextAsset.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Checks text and script assets in three ways: the field layout of their generated type trees, a
// store, write and read of bytes that are not UTF-8, and a table of strings for the validator.
// Assets come from the template helper, which registers the engine classes before creating an
// object by its class ID. Each test destroys the objects it made with DestroyEngineObject. The
// layout test turns a tree into plain strings, so one comparison covers field order, types, names
// and flags.
template <class T> T* Make()
{
    RegisterEngineClassesForTests();
    return static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
}

// Visits direct children only. Each becomes "type name flags"; the mask keeps the low 14 bits, so
// a flag word of 0x4001 is listed as 1.
std::vector<std::string> FieldLayout(const TypeTree& tree)
{
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        // Without the alignment bits.
        fields.push_back(child.m_Type + " " + child.m_Name + " " + std::to_string(child.m_MetaFlag.GetBits() & 0x3FFF));
    return fields;
}
} // namespace

TEST(TextAsset, SerializedLayoutOfTextAndScriptAssets)
{
    TextAsset* text = Make<TextAsset>();
    TypeTree tree;
    GenerateTypeTree(*text, tree, 0);
    EXPECT_EQ(tree.m_Version, 1);
    EXPECT_EQ(FieldLayout(tree),
              (std::vector<std::string>{"string m_Name 1", "string m_Script 1", "string m_PathName 1"}));
    DestroyEngineObject(text);

    MonoScript* script = Make<MonoScript>();
    TypeTree scriptTree;
    GenerateTypeTree(*script, scriptTree, 0);
    EXPECT_EQ(scriptTree.m_Version, 3);
    EXPECT_EQ(FieldLayout(scriptTree),
              (std::vector<std::string>{"string m_Name 1", "string m_ClassName 16", "string m_Namespace 16",
                                        "string m_AssemblyName 16", "bool m_IsEditorScript 1"}));
    DestroyEngineObject(script);
}

TEST(TextAsset, BytesThatAreNotUtf8SurviveStoringAndSerializing)
{
    // The literal is split after \xE9 because a following B would be read as another hex digit.
    // The explicit length 5 keeps the zero byte and the C behind it.
    const std::string bytes("A\xE9"
                            "B\0C",
                            5);
    TextAsset* source = Make<TextAsset>();
    source->SetScript(bytes);
    EXPECT_EQ(source->GetScriptText(), bytes);
    source->SetScriptText(bytes, true);
    EXPECT_EQ(source->GetScriptText(), bytes);
    source->SetPathName("text/x.txt");
    source->SetName("x");

    std::vector<uint8_t> buffer;
    WriteObjectToBuffer(*source, buffer);
    TextAsset* copy = Make<TextAsset>();
    ReadObjectFromBuffer(*copy, buffer);
    EXPECT_EQ(copy->GetScriptText(), bytes);
    EXPECT_EQ(copy->GetPathName(), "text/x.txt");
    EXPECT_STREQ(copy->GetName(), "x");
    // The script-side text differs from the stored bytes: the lone E9 is dropped and the text ends
    // at the zero byte, leaving "AB".
    EXPECT_EQ(copy->GetTextForScripts(), "AB");
    DestroyEngineObject(source);
    DestroyEngineObject(copy);
}

TEST(TextAsset, Utf8Validation)
{
    struct Case
    {
        const char* bytes;
        bool valid;
    };
    // The invalid rows are, in order, a lead byte without its continuation, an overlong slash, the
    // surrogate U+D800, U+110000 just past the last code point, and a sequence cut short.
    const Case cases[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"A\xE9"
         "B",
         false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xE2\x82", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUTF8(c.bytes, std::strlen(c.bytes)), c.valid) << c.bytes;
}

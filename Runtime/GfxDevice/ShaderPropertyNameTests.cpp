/*
 * Checks that names turn into IDs and back: numbering of ordinary names, flags and indices of
 * built-ins, the placeholder for unknown IDs, clean-up, and storage as text. The name table is
 * process-wide and survives from one test to the next, so the tests compare ordinary IDs with each
 * other instead of expecting fixed numbers. A name that is meant to be new must therefore not
 * appear in an earlier test. Built-in IDs do not depend on that state and are compared with exact
 * values.
 */
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShaderPropertyNameTest, OrdinaryNamesCountUpOncePerName)
{
    const ShaderPropertyName first("_OrdinaryTestFirst");
    const ShaderPropertyName second("_OrdinaryTestSecond");
    EXPECT_FALSE(first.IsBuiltin());
    // The difference of one holds only while both names are new and nothing else registers a name
    // between them.
    EXPECT_EQ(first.index + 1, second.index);
    EXPECT_EQ(first, ShaderPropertyName("_OrdinaryTestFirst"));
    // The repeated lookup of the first name just above must not have used up a number, or the
    // third would be two further on.
    EXPECT_EQ(second.index + 1, ShaderPropertyName("_OrdinaryTestThird").index);

    // Case matters.
    const ShaderPropertyName color("_ColorCaseTest");
    const ShaderPropertyName lower("_colorCaseTest");
    EXPECT_NE(color, lower);
    EXPECT_STREQ("_ColorCaseTest", color.GetName());
    EXPECT_STREQ("_colorCaseTest", lower.GetName());
}

TEST(ShaderPropertyNameTest, BuiltinsCarryKindAndIndex)
{
    const struct
    {
        const char* name;
        uint32_t id;
        const char* printed;
    } kCases[] = {
        {"_Time", 0x40000000u + 42, "_Time"},
        {"glstate_light0_diffuse", 0x40000000u, "glstate_light0_diffuse"},
        {"_glesFog.scale", 0x40000000u + 93, "_glesFog.scale"},
        {"white", 0xC0000000u, "white"},
        {"_HaloFalloff", 0xC0000000u + 12, "_HaloFalloff"},
        {"_LightMatrix0", 0x80000000u + 11, "_LightMatrix0"},
        {"_World2Shadow1", 0x80000000u + 3, "_World2Shadow1"},
        // The alias shares its matrix, and prints as the matrix's first name.
        {"orvik_World2Shadow1", 0x80000000u + 3, "_World2Shadow1"},
    };
    // IDs are compared unsigned because the matrix and texture flags set the sign bit of the
    // 32-bit index.
    for (const auto& c : kCases)
    {
        const ShaderPropertyName name(c.name);
        EXPECT_EQ(c.id, static_cast<uint32_t>(name.index)) << c.name;
        EXPECT_TRUE(name.IsBuiltin()) << c.name;
        EXPECT_STREQ(c.printed, name.GetName()) << c.name;
    }
    EXPECT_TRUE(ShaderPropertyName("_Time").IsBuiltinVector());
    EXPECT_TRUE(ShaderPropertyName("white").IsBuiltinTexture());
    EXPECT_TRUE(ShaderPropertyName("_Projector").IsBuiltinMatrix());
}

TEST(ShaderPropertyNameTest, UnknownIDsPrintAsNotInitialised)
{
    EXPECT_STREQ("<noninit>", ShaderPropertyName().GetName());
    EXPECT_STREQ("<noninit>", ShaderPropertyName(-1).GetName());
    EXPECT_FALSE(ShaderPropertyName(-1).IsBuiltin());
    // The top two bits are clear, so this is an ordinary ID, far above what the counter reaches
    // here.
    EXPECT_STREQ("<noninit>", ShaderPropertyName(0x3FFFFFF0).GetName());
    // One past the vector index 93 of _glesFog.scale; the matrix index 12 on the next line is
    // likewise one past _LightMatrix0's 11.
    EXPECT_STREQ("<noninit>", ShaderPropertyName(0x40000000 + 94).GetName());
    EXPECT_STREQ("<noninit>", ShaderPropertyName(static_cast<int32_t>(0x80000000u + 12)).GetName());
    ShaderPropertyName null;
    null.Init(nullptr);
    EXPECT_EQ(-1, null.index);
}

TEST(ShaderPropertyNameTest, CleanupForgetsNamesButKeepsCounting)
{
    const ShaderPropertyName before("_CleanupTestName");
    CleanupShaderPropertyNames();
    EXPECT_STREQ("<noninit>", before.GetName());
    const ShaderPropertyName again("_CleanupTestName");
    // The name is registered afresh under a higher number, so an ID kept from before the clean-up
    // cannot match it.
    EXPECT_GT(again.index, before.index);
    EXPECT_STREQ("_CleanupTestName", again.GetName());
    // A built-in's ID comes from the device's tables, so it is the same after the clean-up.
    EXPECT_EQ(0x40000000 + 42, ShaderPropertyName("_Time").index);
}

TEST(ShaderPropertyNameTest, StoredAsFastPropertyNameText)
{
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    ShaderPropertyName name("_FastNameRoundTrip");
    typeTree.Transfer(name, "first");
    EXPECT_EQ("FastPropertyName", tree.m_Type);
    ASSERT_EQ(1u, tree.m_Children.size());
    EXPECT_EQ("string", tree.m_Children.front().m_Type);
    EXPECT_EQ("name", tree.m_Children.front().m_Name);

    // One ordinary name, one vector and one texture: the kind must come back from the text alone,
    // since no ID is written.
    for (const char* text : {"_FastNameRoundTrip", "_Time", "white"})
    {
        ShaderPropertyName written(text);
        std::vector<uint8_t> buffer;
        MemoryCacher writeCache(buffer, 0);
        BinaryWriteTransfer writer;
        writer.SetupWriting(writeCache);
        writer.Transfer(written, "first");
        ASSERT_TRUE(writer.CompleteWriting());

        ShaderPropertyName read;
        MemoryCacher readCache(buffer, static_cast<int>(buffer.size()));
        BinaryReadTransfer reader;
        reader.SetupReading(readCache, 0, static_cast<int>(buffer.size()));
        reader.Transfer(read, "first");
        // Reading has to end exactly at the buffer's size, which shows that the reader consumed
        // all that the writer produced.
        EXPECT_EQ(static_cast<int>(buffer.size()), reader.EndReading());
        EXPECT_EQ(written, read) << text;
        EXPECT_STREQ(text, read.GetName());
    }
}

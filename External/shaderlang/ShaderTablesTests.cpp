// The shader error list, the keyword and tag registries and their restart at shut-down.
#include "External/shaderlang/ShaderErrors.h"
#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test starts and ends with the shader globals cleaned up, so the registries start fresh.
class ShaderTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { CleanupShaderGlobals(); }
    void TearDown() override { CleanupShaderGlobals(); }
};

std::vector<std::string> Lines(const ShaderLang::ShaderErrors& errors)
{
    std::vector<std::string> lines;
    for (const ShaderLang::ShaderErrors::Entry& entry : errors.GetEntries())
        lines.push_back(std::to_string(entry.line) + " " + entry.message + (entry.warning ? " w" : " e") +
                        (entry.sticky ? " s" : ""));
    return lines;
}
} // namespace

TEST(ShaderErrorsTest, OrderedByLineThenMessageAndAddedOnce)
{
    ShaderLang::ShaderErrors errors;
    errors.Add("b", 3, false);
    errors.Add("a", 3, true);
    errors.Add("z", -1, false, true);
    errors.Add("b", 3, true, true); // same line and message: kept as first added
    errors.Add("b", 7, true);
    EXPECT_EQ(std::vector<std::string>({"-1 z e s", "3 a w", "3 b e", "7 b w"}), Lines(errors));
    EXPECT_TRUE(errors.HasErrors());

    errors.ClearNonSticky();
    EXPECT_EQ(std::vector<std::string>({"-1 z e s"}), Lines(errors));

    ShaderLang::ShaderErrors warnings;
    warnings.Add("only a warning", 1, true);
    EXPECT_FALSE(warnings.HasErrors());
}

TEST_F(ShaderTablesTest, KeywordsStartWithTheBuiltinsAndStopAt31)
{
    // The builtins hold 0 to 14, so the first new name gets 15.
    EXPECT_EQ(15, GetShaderKeyword("MY_FIRST"));
    EXPECT_EQ(0, GetShaderKeyword("SPOT"));
    EXPECT_EQ(4, GetShaderKeyword("POINT_COOKIE"));
    EXPECT_EQ(14, GetShaderKeyword("SOFTPARTICLES_ON"));
    // MY_2 to MY_16 take 16 to 30, which fills the table. New names that no longer fit get 31,
    // while names already in it are still found.
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ(14 + i, GetShaderKeyword("MY_" + std::to_string(i)));
    EXPECT_EQ(30, GetShaderKeyword("MY_16"));
    EXPECT_EQ(31, GetShaderKeyword("ONE_TOO_MANY"));
    EXPECT_EQ(31, GetShaderKeyword("ONE_TOO_MANY"));
    EXPECT_EQ(31, GetShaderKeyword("ANOTHER"));
    EXPECT_EQ(15, GetShaderKeyword("MY_FIRST"));

    // Enabling a name past the table sets bit 31, which no keyword owns.
    ShaderKeywordSet& set = GetShaderKeywordSet();
    const uint32_t saved = set.GetMask();
    set.SetMask(0);
    EnableShaderKeyword("ANOTHER");
    EnableShaderKeyword("SPOT");
    // Bit 31 comes from ANOTHER, bit 0 from SPOT.
    EXPECT_EQ(0x80000001u, set.GetMask());
    // Both names past the table resolve to 31, so disabling one clears the bit the other set.
    DisableShaderKeyword("ONE_TOO_MANY");
    EXPECT_EQ(1u, set.GetMask());
    set.SetMask(saved);

    // After the restart ANOTHER is no longer turned away and gets the first free index.
    CleanupShaderGlobals();
    EXPECT_EQ(15, GetShaderKeyword("ANOTHER"));
    EXPECT_EQ(1, GetShaderKeyword("DIRECTIONAL"));
}

TEST_F(ShaderTablesTest, TagsIgnoreLetterCaseAndKeepTheFirstSpelling)
{
    const int lightMode = GetShaderTagID("lightmode");
    // Unlike keywords, tags start without builtins, so IDs count from 0.
    EXPECT_EQ(0, lightMode);
    EXPECT_EQ(lightMode, GetShaderTagID("LIGHTMODE"));
    EXPECT_EQ(lightMode, GetShaderTagID("LightMode"));
    EXPECT_STREQ("lightmode", GetShaderTagName(lightMode));
    EXPECT_EQ(1, GetShaderTagID("Queue"));
    // Only 0 and 1 are in use here, so 2 is the first ID past the end.
    EXPECT_STREQ("<unknown tag>", GetShaderTagName(2));
    EXPECT_STREQ("<unknown tag>", GetShaderTagName(-1));

    // With the registry emptied, the old ID names nothing until QUEUE takes 0 with its own
    // spelling.
    CleanupShaderGlobals();
    EXPECT_STREQ("<unknown tag>", GetShaderTagName(lightMode));
    EXPECT_EQ(0, GetShaderTagID("QUEUE"));
    EXPECT_STREQ("QUEUE", GetShaderTagName(0));
}

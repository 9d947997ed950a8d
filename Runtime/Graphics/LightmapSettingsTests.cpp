// LightmapSettings: the append limit and the pair lookup.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks how appending behaves around the 254 limit and what a lookup returns outside the table.
// Each settings object comes from this helper, which registers the engine classes before creating
// one by class ID, and each test destroys its objects itself.
LightmapSettings* MakeLightmapSettings()
{
    RegisterEngineClassesForTests();
    return static_cast<LightmapSettings*>(
        CreateObjectFromClassId(kClassIDLightmapSettings, 0, nullptr, kCreateObjectDefault));
}

TEST(LightmapSettings, AppendingPastTheLimitKeepsWhatFitsAndSaysSo)
{
    // The rows cover an append that is cut short (250 + 10 gives 254), one onto a table already
    // past the limit (300 stays 300) and one that fits (2 + 3 gives 5).
    const struct
    {
        int existing;
        int appended;
        int expected;
        const char* message; // null: none
    } cases[] = {
        {250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
                       "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps."},
        {300, 10, 300, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
                       "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps."},
        {2, 3, 5, nullptr},
    };
    for (const auto& c : cases)
    {
        LightmapSettings* settings = MakeLightmapSettings();
        settings->SetLightmaps(std::vector<LightmapData>(static_cast<size_t>(c.existing)));
        // Capturing starts after SetLightmaps, so the lines checked below belong to the append.
        LogCapture log;
        settings->AppendLightmaps(std::vector<LightmapData>(static_cast<size_t>(c.appended)));
        EXPECT_EQ(c.expected, static_cast<int>(settings->GetLightmaps().size())) << c.existing;
        // The list and the derived table are checked separately, since they agree only if the
        // append rebuilt the table.
        EXPECT_EQ(c.expected, settings->GetLightmapCount());
        const std::vector<std::string> lines = log.Take();
        if (c.message)
        {
            // ASSERT leaves the test on failure, so lines[0] is not read from an empty vector.
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(c.message, lines[0]);
        }
        else
            EXPECT_TRUE(lines.empty());
        DestroyEngineObject(settings);
    }
}

TEST(LightmapSettings, IndicesOutsideTheTableHaveNoLightmap)
{
    LightmapSettings* settings = MakeLightmapSettings();
    settings->SetLightmaps(std::vector<LightmapData>(2));
    // With two entries, 2 is the first index past the end.
    for (int index : {-1, 2, 3, 254, 255})
    {
        const LightmapPair pair = settings->GetLightmapPair(index);
        EXPECT_EQ(0u, pair.m_Lightmap) << index;
        EXPECT_EQ(0u, pair.m_IndirectLightmap) << index;
    }
    // Setting an empty list must shrink the table as well.
    settings->SetLightmaps(std::vector<LightmapData>());
    EXPECT_EQ(0, settings->GetLightmapCount());
    DestroyEngineObject(settings);
}
} // namespace

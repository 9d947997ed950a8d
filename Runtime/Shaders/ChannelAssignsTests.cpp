#include "Runtime/Shaders/ChannelAssigns.h"

#include <gtest/gtest.h>

TEST(ChannelAssignsTest, NamesResolveCaseInsensitively)
{
    const struct
    {
        const char* name;
        int channel;
    } kCases[] = {{"Vertex", 0}, {"normal", 1}, {"COLOR", 2}, {"TexCoord", 3}, {"texcoord1", 4}, {"Tangent", 5},
                  {"TexCoord2", -1}, {"", -1}, {"Colour", -1}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.channel, GetShaderChannelFromName(c.name)) << c.name;
    EXPECT_EQ(-1, GetShaderChannelFromName(nullptr));
}

TEST(ChannelAssignsTest, BindingKeepsMasksAndTheDirectWiringFlag)
{
    ChannelAssigns assigns;
    EXPECT_EQ(0u, assigns.GetTargetMap());
    EXPECT_TRUE(assigns.IsDirectlyWired());

    assigns.Bind(0, kBindVertex);
    assigns.Bind(1, kBindNormal);
    EXPECT_TRUE(assigns.IsDirectlyWired());
    EXPECT_EQ((1u << 1) | (1u << 3), assigns.GetTargetMap());
    EXPECT_EQ(3u, assigns.GetSourceMap());

    // First texture coordinates feeding the second unit's input are rewired.
    assigns.Bind(3, kBindTexCoord0 + 1);
    EXPECT_FALSE(assigns.IsDirectlyWired());
    EXPECT_EQ(3, assigns.GetSourceForTarget(6));
    assigns.Unbind(kBindTexCoord0 + 1);
    EXPECT_TRUE(assigns.IsDirectlyWired());
    EXPECT_EQ(-1, assigns.GetSourceForTarget(6));
    EXPECT_EQ((1u << 1) | (1u << 3), assigns.GetTargetMap());

    // An unknown source marks the target only; a copy recomputes wiring over sourced targets.
    ChannelAssigns unknown;
    unknown.Bind(-1, kBindAttribute0);
    EXPECT_EQ(1u << kBindAttribute0, unknown.GetTargetMap());
    EXPECT_EQ(0u, unknown.GetSourceMap());
    ChannelAssigns merged;
    merged.MergeFrom(assigns);
    merged.MergeFrom(unknown);
    EXPECT_TRUE(merged.IsDirectlyWired());
    // The unbound input's channel stays in the source mask of the original; the merge sees only
    // the sourced targets.
    EXPECT_EQ(assigns.GetTargetMap(), merged.GetTargetMap());
    EXPECT_EQ(0xBu, assigns.GetSourceMap());
    EXPECT_EQ(0x3u, merged.GetSourceMap());

    // Out-of-range targets are ignored rather than written past the table.
    merged.Bind(0, kBindTargetCount);
    merged.Unbind(-1);
    EXPECT_EQ(assigns.GetTargetMap(), merged.GetTargetMap());
    EXPECT_EQ(0x3u, merged.GetSourceMap());
}

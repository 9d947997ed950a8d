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
    EXPECT_TRUE(assigns.IsEmpty());
    EXPECT_TRUE(assigns.IsDirectlyWired());

    assigns.Bind(kShaderChannelVertex, kVertexCompVertex);
    assigns.Bind(kShaderChannelNormal, kVertexCompNormal);
    EXPECT_TRUE(assigns.IsDirectlyWired());
    EXPECT_EQ((1u << 1) | (1u << 3), assigns.GetTargetMask());
    EXPECT_EQ(3u, assigns.GetSourceMask());

    // First texture coordinates feeding the second unit's input are rewired.
    assigns.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0 + 1);
    EXPECT_FALSE(assigns.IsDirectlyWired());
    EXPECT_EQ(kShaderChannelTexCoord0, assigns.GetSourceForTarget(6));
    assigns.Unbind(kVertexCompTexCoord0 + 1);
    EXPECT_TRUE(assigns.IsDirectlyWired());
    EXPECT_EQ(-1, assigns.GetSourceForTarget(6));
    EXPECT_EQ((1u << 1) | (1u << 3), assigns.GetTargetMask());

    // An unknown source marks the target only; a copy recomputes wiring over sourced targets.
    ChannelAssigns unknown;
    unknown.Bind(kShaderChannelNone, kVertexCompAttrib0);
    EXPECT_EQ(1u << kVertexCompAttrib0, unknown.GetTargetMask());
    EXPECT_EQ(0u, unknown.GetSourceMask());
    ChannelAssigns merged;
    merged.MergeFrom(assigns);
    merged.MergeFrom(unknown);
    EXPECT_TRUE(merged.IsDirectlyWired());
    // The unbound input's channel stays in the source mask of the original; the merge sees only
    // the sourced targets.
    EXPECT_EQ(assigns.GetTargetMask(), merged.GetTargetMask());
    EXPECT_EQ(0xBu, assigns.GetSourceMask());
    EXPECT_EQ(0x3u, merged.GetSourceMask());
    const ChannelAssigns before = merged;

    // Out-of-range targets are ignored rather than written past the table.
    merged.Bind(kShaderChannelVertex, kVertexCompCount);
    merged.Unbind(-1);
    EXPECT_EQ(before, merged);
}

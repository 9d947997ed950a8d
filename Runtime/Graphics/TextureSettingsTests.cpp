/*
 * Checks the sampling record without a device: its defaults and clamping, the anisotropy worked
 * out from the process-wide limits, and its serialized form. The limits are global state, so the
 * tests that change them hold a guard that puts the previous pair back at the end of the test. The
 * serialization test describes the record as a type tree, then writes it to memory and reads it
 * back, so a change of layout shows up there.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Restores the process-wide limits a test changes.
class AnisoLimitsGuard
{
public:
    // Saves the limits on construction, so a guard must be declared before the first
    // SetAnisoLimits of its test.
    AnisoLimitsGuard() { GetAnisoLimits(m_Min, m_Max); }
    ~AnisoLimitsGuard()
    {
        // The saved pair may still be the unset -1, which SetAnisoLimits reports as below 1; the
        // capture is there for that message.
        LogCapture quiet;
        SetAnisoLimits(m_Min, m_Max);
    }

private:
    int m_Min, m_Max;
};
} // namespace

TEST(TextureSettingsTest, DefaultsAndConsistency)
{
    TextureSettings settings;
    EXPECT_EQ(1, settings.m_FilterMode);
    EXPECT_EQ(1, settings.m_Aniso);
    EXPECT_EQ(0.0f, settings.m_MipBias);
    EXPECT_EQ(0, settings.m_WrapMode);

    // Columns: filter in, wrap in, filter expected, wrap expected. The last two rows are in range
    // and must not change.
    const int kCases[][4] = {{7, 5, 2, 1}, {-3, -1, 0, 0}, {1, 1, 1, 1}, {2, 0, 2, 0}};
    for (const auto& c : kCases)
    {
        settings.m_FilterMode = c[0];
        settings.m_WrapMode = c[1];
        settings.CheckConsistency();
        EXPECT_EQ(c[2], settings.m_FilterMode) << c[0];
        EXPECT_EQ(c[3], settings.m_WrapMode) << c[1];
    }
}

TEST(TextureSettingsTest, EffectiveAnisoFollowsTheModeLimits)
{
    AnisoLimitsGuard guard;
    // The quality modes' limits: 0 -> (1, 1), 1 -> (1, 16), 2 -> (9, 16).
    const int kModeLimits[3][2] = {{1, 1}, {1, 16}, {9, 16}};
    // Level 4 is cut to 1 by the first mode, fits within 1 to 16 in the second, and is raised to 9
    // by the third.
    const int kBilinearAniso4[3] = {1, 4, 9};
    TextureSettings bilinear;
    bilinear.m_Aniso = 4;
    TextureSettings point = bilinear;
    point.m_FilterMode = kTexFilterNearest;
    TextureSettings off;
    off.m_Aniso = 0;
    // Trilinear, so that the result of 1 can only come from the zero level and not from point
    // filtering.
    off.m_FilterMode = kTexFilterTrilinear;
    TextureSettings high;
    high.m_Aniso = 40;
    for (int mode = 0; mode < 3; ++mode)
    {
        SetAnisoLimits(kModeLimits[mode][0], kModeLimits[mode][1]);
        EXPECT_EQ(kBilinearAniso4[mode], bilinear.GetEffectiveAniso()) << mode;
        EXPECT_EQ(1, point.GetEffectiveAniso()) << mode;
        EXPECT_EQ(1, off.GetEffectiveAniso()) << mode;
        // 40 is above each maximum, so the maximum itself comes back: 1, 16, 16.
        EXPECT_EQ(kModeLimits[mode][1], high.GetEffectiveAniso()) << mode;
    }
}

TEST(TextureSettingsTest, OutOfRangeLimitsAreReportedAndKept)
{
    AnisoLimitsGuard guard;
    LogCapture log;
    // Both values miss the range by one, so each check reports once, the minimum first.
    SetAnisoLimits(0, 17);
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("gUserMinAniso < 1", entries[0].message);
    EXPECT_EQ("gUserMaxAniso > 16", entries[1].message);
    EXPECT_EQ(kLogTypeAssert, entries[0].type);
    int minAniso = 0, maxAniso = 0;
    GetAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(0, minAniso);
    EXPECT_EQ(17, maxAniso);

    // The limits of the range are themselves valid and log nothing.
    SetAnisoLimits(1, 16);
    EXPECT_TRUE(log.Take().empty());
}

TEST(TextureSettingsTest, TransfersAsGLTextureSettings)
{
    TextureSettings settings;
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.Transfer(settings, "m_TextureSettings");
    EXPECT_EQ("GLTextureSettings", tree.m_Type);
    const char* kFields[4][2] = {{"int", "m_FilterMode"}, {"int", "m_Aniso"}, {"float", "m_MipBias"}, {"int", "m_WrapMode"}};
    ASSERT_EQ(4u, tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& field : tree.m_Children)
    {
        EXPECT_EQ(kFields[i][0], field.m_Type);
        EXPECT_EQ(kFields[i][1], field.m_Name);
        EXPECT_EQ(4, field.m_ByteSize);
        ++i;
    }

    // Every value differs from its default, so a field the reader skipped would be noticed. -0.5
    // is exact in binary and can be compared with EXPECT_EQ.
    settings.m_FilterMode = 2;
    settings.m_Aniso = 9;
    settings.m_MipBias = -0.5f;
    settings.m_WrapMode = 1;
    std::vector<uint8_t> buffer;
    MemoryCacher writeCache(buffer, 0);
    BinaryWriteTransfer writer;
    writer.SetupWriting(writeCache);
    writer.Transfer(settings, "m_TextureSettings");
    ASSERT_TRUE(writer.CompleteWriting());
    // Four fields of 4 bytes, with no names or padding between them.
    ASSERT_EQ(16u, buffer.size());

    TextureSettings read;
    MemoryCacher readCache(buffer, static_cast<int>(buffer.size()));
    BinaryReadTransfer reader;
    reader.SetupReading(readCache, 0, static_cast<int>(buffer.size()));
    reader.Transfer(read, "m_TextureSettings");
    // The reader must end at byte 16, having consumed exactly what was written.
    EXPECT_EQ(16, reader.EndReading());
    EXPECT_EQ(2, read.m_FilterMode);
    EXPECT_EQ(9, read.m_Aniso);
    EXPECT_EQ(-0.5f, read.m_MipBias);
    EXPECT_EQ(1, read.m_WrapMode);
}

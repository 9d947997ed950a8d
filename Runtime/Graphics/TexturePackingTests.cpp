// Texture packing without a device: atlas sizes and rectangles, repeated and missing entries,
// halving to the maximum, the atlas format chosen from the sources, the packer's padding rule and
// a maximum between powers of two that cannot be reached.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Textures are created through CreateObjectFromClassId, so they are released through
// DestroyEngineObject and not by delete. Holding them in a unique_ptr also frees them when an
// ASSERT leaves a test early.
struct PackingTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using PackingTexturePtr = std::unique_ptr<Texture2D, PackingTextureDeleter>;

// A width of 0 returns a texture without an image, which serves as the atlas: PackTextures gives
// it its size and format. Otherwise every byte of the image is set to `fill`, so 255 in RGB24 is
// white.
PackingTexturePtr NewPackingTexture(int width, int height, TextureFormat format, uint8_t fill = 0)
{
    RegisterEngineClassesForTests();
    PackingTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    if (width > 0)
    {
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(texture->AllocateImage(width, height, format, false, 1));
        std::memset(texture->GetRawImageData(), fill, texture->GetCompleteImageSize());
    }
    return texture;
}

void ExpectRect(const Rectf& expected, const Rectf& seen)
{
    EXPECT_FLOAT_EQ(expected.x, seen.x);
    EXPECT_FLOAT_EQ(expected.y, seen.y);
    EXPECT_FLOAT_EQ(expected.width, seen.width);
    EXPECT_FLOAT_EQ(expected.height, seen.height);
}
} // namespace

TEST(TexturePacking, TwoSquaresSideBySideAndRepeatedOrMissingEntries)
{
    PackingTexturePtr atlas = NewPackingTexture(0, 0, kTexFormatARGB32);
    PackingTexturePtr a = NewPackingTexture(64, 64, kTexFormatRGB24, 255);
    PackingTexturePtr b = NewPackingTexture(64, 64, kTexFormatRGB24, 0);
    // `a` stands at 0, 3 and 4 but counts once, so the area is 2 x 64 x 64 = 8192 texels.
    Texture2D* const entries[] = {a.get(), nullptr, b.get(), a.get(), a.get()};
    Rectf rects[5];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 5, entries, rects, 0, false));
    EXPECT_EQ(128, atlas->GetDataWidth()); // sqrt 8192 = 90.5 -> 128
    EXPECT_EQ(64, atlas->GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    // Two squares 64 wide fill 128 x 64 exactly, so each takes half the width and the full height.
    ExpectRect(Rectf(0, 0, 0.5f, 1), rects[0]);
    ExpectRect(Rectf(), rects[1]);
    ExpectRect(Rectf(0.5f, 0, 0.5f, 1), rects[2]);
    ExpectRect(rects[0], rects[3]);
    ExpectRect(rects[0], rects[4]);
    // The pixels went where the rectangles say.
    EXPECT_FLOAT_EQ(1.0f, atlas->GetPixel(0, 10, 10).r);
    // Column 100 lies in the right half (64 to 127), which belongs to `b` and its zero bytes.
    // RGB24 stores no alpha, so the copy has to write it as opaque.
    EXPECT_FLOAT_EQ(0.0f, atlas->GetPixel(0, 100, 10).r);
    EXPECT_FLOAT_EQ(1.0f, atlas->GetPixel(0, 100, 10).a);
}

TEST(TexturePacking, SourcesOverTheMaximumAreHalvedAndTheAtlasFormatFollowsTheSources)
{
    PackingTexturePtr atlas = NewPackingTexture(0, 0, kTexFormatARGB32);
    PackingTexturePtr wide = NewPackingTexture(3000, 12, kTexFormatDXT1);
    Texture2D* const one[] = {wide.get()};
    Rectf rect;
    ASSERT_TRUE(PackTextures(*atlas, 1024, 1, one, &rect, 0, false));
    // The source is DXT1, but it had to shrink, and compressed blocks can only be copied at their
    // original size.
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    // 3000 halves to 1500 and then to 750, the first width within 1024.
    EXPECT_FLOAT_EQ(750.0f / atlas->GetDataWidth(), rect.width);

    PackingTexturePtr dxt1 = NewPackingTexture(16, 16, kTexFormatDXT1, 0x55);
    PackingTexturePtr dxt5 = NewPackingTexture(16, 16, kTexFormatDXT5);
    PackingTexturePtr rgb = NewPackingTexture(16, 16, kTexFormatRGB24);
    const struct
    {
        std::vector<Texture2D*> m_Sources;
        TextureFormat m_Atlas;
    } cases[] = {
        {{dxt1.get()}, kTexFormatDXT1},
        {{dxt1.get(), dxt5.get()}, kTexFormatDXT5},
        {{dxt1.get(), dxt5.get(), rgb.get()}, kTexFormatARGB32},
    };
    // The same atlas serves all cases, so each call must also replace the format left by the one
    // before: ARGB32, then DXT1, DXT5 and ARGB32 again.
    for (const auto& c : cases)
    {
        std::vector<Rectf> rects(c.m_Sources.size());
        ASSERT_TRUE(PackTextures(*atlas, 1024, static_cast<int>(c.m_Sources.size()), c.m_Sources.data(), rects.data(), 0,
                                 false));
        EXPECT_EQ(c.m_Atlas, atlas->GetTextureFormat()) << c.m_Sources.size();
    }
    // DXT1 and DXT5: the DXT1 texture's blocks gained opaque alpha blocks.
    Texture2D* const mixed[] = {dxt1.get(), dxt5.get()};
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 1024, 2, mixed, rects, 0, false));
    // Byte offset of the texture's first block: block column plus blocks per row times block row,
    // at 16 bytes per DXT5 block. In an atlas 32 wide, texel (16, 0) gives (4 + 0) * 16 = 64, and
    // texel (0, 16) gives (0 + 32 * 4 / 4) * 16 = 512.
    const int dxt1Block =
        (static_cast<int>(rects[0].x * atlas->GetDataWidth()) / 4 +
         atlas->GetDataWidth() * (static_cast<int>(rects[0].y * atlas->GetDataHeight()) / 4) / 4) * 16;
    const uint8_t* block = atlas->GetRawImageData() + dxt1Block;
    // The first 8 bytes of a DXT5 block hold alpha. All ones means both endpoints are 255 and each
    // index is 7, which also stands for 255 when the endpoints are equal.
    EXPECT_EQ(0xFF, block[0]);
    EXPECT_EQ(0xFF, block[7]);
    // The color half starts at byte 8 and is the DXT1 block unchanged.
    EXPECT_EQ(0x55, block[8]);
}

TEST(TexturePacking, SmallAndUnreachableMaximums)
{
    PackingTexturePtr atlas = NewPackingTexture(0, 0, kTexFormatARGB32);
    PackingTexturePtr small = NewPackingTexture(8, 8, kTexFormatRGB24);
    Texture2D* const one[] = {small.get()};
    Rectf rect;
    ASSERT_TRUE(PackTextures(*atlas, 4, 1, one, &rect, 0, false)); // packs as if 8
    EXPECT_EQ(8, atlas->GetDataWidth());

    // Two 40 x 40 with padding 50 under a maximum of 100: they never fit, and the packer stops.
    PackingTexturePtr a = NewPackingTexture(40, 40, kTexFormatRGB24);
    PackingTexturePtr b = NewPackingTexture(40, 40, kTexFormatRGB24);
    Texture2D* const two[] = {a.get(), b.get()};
    Rectf rects[2];
    // Sizes that double go from 64 to 128 and never equal 100, so that the call returns at all is
    // part of the check.
    EXPECT_FALSE(PackTextures(*atlas, 100, 2, two, rects, 50, false));
}

TEST(TexturePacking, ThePackerAcceptsANodeWithinTwicePaddingAndSplitsOtherwise)
{
    std::vector<TexturePackerNode*> pool;
    TexturePackerNode root;
    root.m_Rect = Rectf(0, 0, 32, 32);
    // The leftover of 2 is within twice the padding, so the root itself is taken whole and no
    // children are made.
    EXPECT_EQ(&root, PackerInsert(&root, 30, 30, 2, false, pool)); // dw = dh = 2 <= 4
    EXPECT_TRUE(pool.empty());
    // The root is now used and has no children, so even a 1 x 1 request is refused.
    EXPECT_EQ(nullptr, PackerInsert(&root, 1, 1, 0, false, pool));

    TexturePackerNode wide;
    wide.m_Rect = Rectf(0, 0, 64, 16);
    // The height matches exactly, but 64 - 10 leaves far more than 2 in width, so the node is
    // split along x.
    TexturePackerNode* placed = PackerInsert(&wide, 10, 16, 1, true, pool);
    ASSERT_NE(nullptr, placed);
    ASSERT_NE(nullptr, wide.m_Children[1]);
    EXPECT_FLOAT_EQ(12.0f, wide.m_Children[1]->m_Rect.x); // 11 rounded up to whole blocks
    // The pool lists the nodes made by splits; `wide` is on the stack and not among them.
    for (TexturePackerNode* node : pool)
        delete node;
}

// Cubemap and Texture3D without a device: the shape rules of their allocation, the size of the
// buffer, the 3D mip count, and that both store as a Texture2D.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks the shape rules, buffer sizes and stored form of Cubemap and Texture3D with no graphics
// device. Objects come from the engine's class factory and are owned by a unique_ptr whose deleter
// gives them back through DestroyEngineObject; plain delete would not compile for Cubemap, whose
// destructor is protected. The allocation tests capture the log and compare whole lines, so a
// missing or an extra message fails them. The storage test writes a cube map to a byte buffer and
// reads it into a second object.
struct MultiImageTextureDeleter
{
    void operator()(Object* texture) const { DestroyEngineObject(texture); }
};
template <class T> using MultiImageTexturePtr = std::unique_ptr<T, MultiImageTextureDeleter>;

template <class T> MultiImageTexturePtr<T> NewMultiImageTexture()
{
    // Registration comes first because the next line looks the class up by its ID.
    RegisterEngineClassesForTests();
    // The cast holds because the ID passed in is T's own.
    return MultiImageTexturePtr<T>(static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault)));
}
} // namespace

TEST(Cubemap, FacesMustBeSquarePowersOfTwoAndARefusalKeepsThePixels)
{
    MultiImageTexturePtr<Cubemap> cube = NewMultiImageTexture<Cubemap>();
    EXPECT_EQ(kTexDimCube, cube->GetDimension());
    LogCapture log;
    ASSERT_TRUE(cube->AllocateImage(64, 64, kTexFormatRGB24, false));
    EXPECT_EQ(6, cube->GetImageCount());
    // The size covers one face, not six: 64 * 64 * 3 = 12288.
    EXPECT_EQ(12288, cube->GetCompleteImageSize());
    // Six faces plus the spare pixel: the last byte of the spare pixel is addressable.
    EXPECT_EQ(0, cube->GetRawImageData()[6 * 12288 + 2]);
    // A marker byte and the buffer's address, taken next, reveal whether a refused call rewrote or
    // replaced the pixels.
    cube->GetRawImageData()[0] = 9;
    uint8_t* const pixels = cube->GetRawImageData();
    // Take also empties the capture, so each refusal below must add exactly one line of its own.
    EXPECT_TRUE(log.Take().empty());

    const struct
    {
        int m_Width, m_Height;
        const char* m_Line;
    } refused[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {64, 48, "Texture has non-power of two size"},
    };
    for (const auto& c : refused)
    {
        EXPECT_FALSE(cube->AllocateImage(c.m_Width, c.m_Height, kTexFormatRGB24, false));
        EXPECT_EQ(std::vector<std::string>{c.m_Line}, log.Take()) << c.m_Width << " x " << c.m_Height;
        EXPECT_EQ(pixels, cube->GetRawImageData());
        EXPECT_EQ(9, pixels[0]);
    }
    // The general allocation (what decoders call) still makes six faces.
    ASSERT_TRUE(cube->AllocateImage(8, 8, kTexFormatRGBA32, true, 1));
    EXPECT_EQ(6, cube->GetImageCount());
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatRGBA32), cube->GetCompleteImageSize());
}

TEST(Texture3D, SidesAndDepthMustBePowersOfTwoAndTheDepthHalvesInTheMipChain)
{
    MultiImageTexturePtr<Texture3D> volume = NewMultiImageTexture<Texture3D>();
    EXPECT_EQ(kTexDim3D, volume->GetDimension());
    LogCapture log;
    // The sides are valid here and the depth of 3 is not; in the next call the width of 12 is at
    // fault. Both give the same message.
    EXPECT_FALSE(volume->AllocateImage(16, 16, kTexFormatRGBA32, false, 3));
    EXPECT_FALSE(volume->AllocateImage(12, 16, kTexFormatRGBA32, false, 4));
    EXPECT_EQ((std::vector<std::string>{"Texture has non-power of two size", "Texture has non-power of two size"}),
              log.Take());
    ASSERT_TRUE(volume->AllocateImage(16, 16, kTexFormatRGBA32, true, 4));
    EXPECT_EQ(4, volume->GetDepth());
    // The largest side, 16, sets the length: 16, 8, 4, 2, 1 makes five levels.
    EXPECT_EQ(5, volume->CountGLMipmaps3D());
    ASSERT_TRUE(volume->AllocateImage(4, 4, kTexFormatRGBA32, true, 32));
    // Here the depth of 32 is largest: 32, 16, 8, 4, 2, 1 makes six levels, where the 4 x 4 sides
    // alone would give three.
    EXPECT_EQ(6, volume->CountGLMipmaps3D()); // the depth sets the chain's length
    ASSERT_TRUE(volume->AllocateImage(4, 4, kTexFormatRGBA32, false, 32));
    EXPECT_EQ(1, volume->CountGLMipmaps3D());
}

// Tools tell them apart by class ID: the stored form is a Texture2D's, type name included.
TEST(Cubemap, BothStoreAsATexture2D)
{
    MultiImageTexturePtr<Cubemap> cube = NewMultiImageTexture<Cubemap>();
    ASSERT_TRUE(cube->AllocateImage(4, 4, kTexFormatAlpha8, false));
    // Each 4 x 4 Alpha8 face takes 16 bytes, so the six faces hold the values 0 to 95.
    for (int i = 0; i < 6 * 16; ++i)
        cube->GetRawImageData()[i] = static_cast<uint8_t>(i);
    TypeTree tree;
    GenerateTypeTree(*cube, tree, 0);
    EXPECT_EQ("Texture2D", tree.m_Type);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*cube, bytes);
    MultiImageTexturePtr<Cubemap> read = NewMultiImageTexture<Cubemap>();
    ReadObjectFromBuffer(*read, bytes);
    EXPECT_EQ(6, read->GetImageCount());
    ASSERT_NE(nullptr, read->GetRawImageData());
    // Byte 95 is the last pixel of the sixth face, so it matches only if all the faces were
    // stored.
    EXPECT_EQ(95, read->GetRawImageData()[95]);

    MultiImageTexturePtr<Texture3D> volume = NewMultiImageTexture<Texture3D>();
    GenerateTypeTree(*volume, tree, 0);
    EXPECT_EQ("Texture2D", tree.m_Type);
}

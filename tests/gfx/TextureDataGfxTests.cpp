// The textures test Data folder loaded in process on the ES 2.0 device: every device texture is
// read back through a framebuffer and compared with its source, decoded here from the content
// files (or the texture's own pixels for the generated ones). The 100 x 60 JPEG goes up as a
// bilinear and a padded 128 x 64 copy, drops its pixels (not readable), and is read from its file
// again when the master texture limit changes.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Utilities/File.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const kSharedAssets = "sharedassets0.assets";

// Level 0 of a device texture (or cube face) as RGBA8, rows bottom first; empty when GL cannot
// attach it.
std::vector<uint8_t> ReadDeviceTexture(unsigned texture, GLenum target, int width, int height)
{
    GLESEntryPoints& gl = GetGLES();
    // The current binding is kept and put back below, so the read-back does not change which
    // framebuffer later drawing goes to.
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, 0);
    std::vector<uint8_t> texels;
    // An incomplete framebuffer leaves the vector empty, which LargestDifference reports as 256.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        texels.resize(static_cast<size_t>(width) * height * 4);
        // Rows must be packed without gaps to fit width * height * 4 bytes. With an alignment of
        // 8, for example, an odd width would make GL write past the end of the vector.
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.DeleteFramebuffers(1, &framebuffer);
    return texels;
}

// The largest channel difference between device texels and an image; 256 when the sizes differ.
int LargestDifference(const std::vector<uint8_t>& texels, const ImageReference& image)
{
    // Converting to RGBA32 first lets a source of another format be compared byte by byte with
    // what GL returned.
    Image expected(image.GetWidth(), image.GetHeight(), kTexFormatRGBA32);
    ImageReference::BlitImage(expected, image, kImageBlitConvert);
    const size_t size = static_cast<size_t>(expected.GetWidth()) * expected.GetHeight() * 4;
    // Two bytes differ by 255 at most, so 256 fails whatever tolerance the caller allows. An empty
    // read-back ends here too.
    if (texels.size() != size)
        return 256;
    int largest = 0;
    // Bytes widen to int before the subtraction, so 10 - 20 gives -10 and then 10, with no
    // wrap-around.
    for (size_t i = 0; i < size; ++i)
        largest = std::max(largest, std::abs(texels[i] - expected.GetData()[i]));
    return largest;
}

struct DecodedTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using DecodedTexturePtr = std::unique_ptr<Texture2D, DecodedTextureDeleter>;

// A content file decoded by the engine's decoders into a texture made here.
DecodedTexturePtr DecodeContentFile(const char* name)
{
    std::string bytes;
    // These are EXPECT checks because the fatal ASSERT forms only work in functions that return
    // void.
    EXPECT_TRUE(ReadWholeFile(bytes, std::string(ORVIK_SOURCE_DIR) + "/tests/player/textures/content/t/" + name));
    DecodedTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    EXPECT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size())) << name;
    return texture;
}

// Loads the textures and cubemaps of the shared assets file before each test and destroys them
// after it. Tests find them by name and read their device copies without uploading anything
// themselves.
class TextureDataGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        // The device has to exist before the loop below loads objects, since their device textures
        // are expected to be there once SetUp ends.
        GfxDeviceTest::SetUp();
        RegisterEngineClassesForTests();
        m_PreviousBase = GetBaseDirectory();
        SetBaseDirectory(ORVIK_TEXTURES_DATA_DIR);
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        InstallSerializedObjectCreation();
        SerializedFile* file = m_Manager->GetSerializedFile(kSharedAssets);
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_NE(nullptr, file);
        std::vector<int> pathIDs;
        // Keeps only IDs whose class the factory knows; the loop then narrows them to the two
        // texture classes.
        file->GetAllFileIDs(pathIDs, &IsClassRegisteredWithFactory);
        for (int pathID : pathIDs)
        {
            const int classID = file->GetClassID(pathID);
            if (classID != kClassIDTexture2D && classID != kClassIDCubemap)
                continue;
            Object* object = m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndFileID(kSharedAssets, pathID));
            ASSERT_NE(nullptr, object);
            // Cubemaps are stored through the same cast, as a kind of Texture2D. Objects sharing a
            // name would share one entry, and the last one loaded would win.
            m_Textures[static_cast<Texture2D*>(object)->GetName()] = static_cast<Texture2D*>(object);
        }
    }
    void TearDown() override
    {
        // Undoes the limit set by the photo test even when an assertion ended that test early.
        Texture::SetMasterTextureLimit(0);
        // The textures go before the manager that loaded them, and the device is torn down last.
        for (const auto& entry : m_Textures)
            DestroyObjectLocked(entry.second);
        m_Textures.clear();
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        SetBaseDirectory(m_PreviousBase);
        GfxDeviceTest::TearDown();
    }

    Texture2D& Loaded(const std::string& name)
    {
        EXPECT_EQ(1u, m_Textures.count(name)) << name;
        return *m_Textures[name];
    }

    std::string m_PreviousBase;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    // Raw pointers: nothing frees these objects until TearDown destroys them one by one.
    std::map<std::string, Texture2D*> m_Textures;
};
} // namespace

TEST_F(TextureDataGfxTest, EveryDeviceTextureHoldsItsSourcePixels)
{
    // The five are rgba, checker, large, cube and photo.
    ASSERT_EQ(5u, m_Textures.size());

    Texture2D& rgba = Loaded("rgba");
    DecodedTexturePtr rgbaFile = DecodeContentFile("rgba64.png");
    EXPECT_EQ(0, LargestDifference(ReadDeviceTexture(rgba.GetTextureID(), GL_TEXTURE_2D, 64, 64),
                                   rgbaFile->GetImageReference()));

    // These two have no content file, so the pixels they still hold in memory serve as the
    // reference.
    for (const char* name : {"checker", "large"})
    {
        SCOPED_TRACE(name);
        Texture2D& generated = Loaded(name);
        ImageReference pixels;
        ASSERT_TRUE(generated.GetImageReference(pixels, 0, 0));
        EXPECT_EQ(0, LargestDifference(ReadDeviceTexture(generated.GetTextureID(), GL_TEXTURE_2D,
                                                         generated.GetDataWidth(), generated.GetDataHeight()),
                                       pixels));
    }

    Texture2D& cube = Loaded("cube");
    ASSERT_EQ(kClassIDCubemap, cube.GetInstanceClassID());
    // GL numbers the face targets in a row, +X, -X, +Y, -Y, +Z, -Z, so adding the index picks the
    // face: 3 is -Y, compared with face3.png.
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        DecodedTexturePtr faceFile = DecodeContentFile(("face" + std::to_string(face) + ".png").c_str());
        EXPECT_EQ(0, LargestDifference(ReadDeviceTexture(cube.GetTextureID(), GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                                                         8, 8),
                                       faceFile->GetImageReference()));
    }
}

TEST_F(TextureDataGfxTest, TheUnreadablePhotoGoesUpAsTheBlittersCopiesAndIsReadAgainForANewLimit)
{
    Texture2D& photo = Loaded("photo");
    // The pixels are already gone after loading, yet the device size, 100 x 60 rounded up to 128 x
    // 64, is still known.
    EXPECT_EQ(nullptr, photo.GetRawImageData());
    EXPECT_EQ(128, photo.GetGLWidth());
    EXPECT_EQ(64, photo.GetGLHeight());

    // Since the photo holds no pixels, the reference has to be decoded again from the JPEG.
    DecodedTexturePtr file = DecodeContentFile("photo.jpg");
    const ImageReference decoded = file->GetImageReference();
    ASSERT_EQ(100, decoded.GetWidth());
    ASSERT_EQ(60, decoded.GetHeight());
    Image scaled(128, 64, kTexFormatRGB24);
    ImageReference::BlitImage(scaled, decoded, kImageBlitBilinear);
    Image padded(128, 64, kTexFormatRGB24);
    ImageReference::BlitImage(padded, decoded, kImageBlitConvert);
    // Has to follow the blit: it fills the 28 columns and 4 rows that the 100 x 60 picture leaves
    // over.
    PadImage(padded, 100, 60);

    EXPECT_LE(LargestDifference(ReadDeviceTexture(photo.GetTextureID(), GL_TEXTURE_2D, 128, 64), scaled), 1);
    // Were the IDs equal, the next check would read the scaled copy instead of the padded one.
    ASSERT_NE(photo.GetTextureID(), photo.GetUnscaledTextureID());
    EXPECT_LE(LargestDifference(ReadDeviceTexture(photo.GetUnscaledTextureID(), GL_TEXTURE_2D, 128, 64), padded), 1);

    // Without pixels in memory the new limit reads the texture from its file and uploads it again
    // over the black written here.
    const std::vector<uint8_t> black(128 * 64 * 3 + 3, 0);
    Device().UploadTexture2D(photo.GetTextureID(), kTexDim2D, black.data(), 128, 64, kTexFormatRGB24, 1, 0, 0, 0);
    // Proves that the black arrived. Otherwise the last check could pass on the old pixels without
    // any new upload.
    ASSERT_GT(LargestDifference(ReadDeviceTexture(photo.GetTextureID(), GL_TEXTURE_2D, 128, 64), scaled), 1);
    Texture::SetMasterTextureLimit(1);
    // The pixels read from the file for this upload are dropped again afterwards.
    EXPECT_EQ(nullptr, photo.GetRawImageData());
    // The ID is asked for anew, as an upload may replace the device texture. The photo is still
    // expected at its full 128 x 64 under limit 1.
    EXPECT_LE(LargestDifference(ReadDeviceTexture(photo.GetTextureID(), GL_TEXTURE_2D, 128, 64), scaled), 1);
}

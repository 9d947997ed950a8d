// Textures in the data build: pictures decoded by the engine, converted to the wanted format, mip
// maps rebuilt, six faces for a cube map, generated pictures through the same path; pictures that
// do not decode and formats the build cannot make fail the build with one line.
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "tests/TestPaths.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>

namespace
{
// A width x height RGBA32 PNG whose pixel (x, y) is (x, y, 7, 200).
std::string TexturePng(int width, int height)
{
    // Both coordinates are cast to a byte, so a pixel names its own position only while width and
    // height stay within 256; the largest picture made here is 100 x 60.
    Image image(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t pixel[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 200};
            std::memcpy(image.GetRowPtr(y) + x * 4, pixel, 4);
        }
    std::vector<uint8_t> bytes;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(EncodeImageToPNG(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Lays out a whole content folder with one level. The textures argument is pasted between the
// brackets of the objects array, so it must be one or more JSON objects separated by commas,
// without brackets of its own. The pictures are written whether or not the objects refer to them.
void WriteTextureContent(const ScratchFolder& folder, const std::string& textures)
{
    folder.Write("content/build.json",
                 R"({"settings": ["settings.json"],
                     "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    folder.Write("content/assets/A0.json", R"({"objects": [)" + textures + "]}");
    folder.Write("content/t/a.png", TexturePng(64, 64));
    folder.Write("content/t/odd.png", TexturePng(100, 60));
    for (int face = 0; face < 6; ++face)
        folder.Write("content/t/face" + std::to_string(face) + ".png", TexturePng(4, 4));
    // The file exists under a picture's name but holds text, so a build that uses it gets as far
    // as decoding and fails there, not on a missing file.
    folder.Write("content/t/bad.png", "not a picture");
}

// Returns the fields of the first object with that name, or null, so callers assert before
// dereferencing. The pointer leads into the view and is good only while the view lives and its
// object list is unchanged. An object without m_Name counts as having an empty name.
const nlohmann::ordered_json* FindByName(const ReaderView& view, const std::string& name)
{
    for (const ReaderView::Object& object : view.m_Objects)
        if (object.m_Fields.value("m_Name", std::string()) == name)
            return &object.m_Fields;
    return nullptr;
}

// The reader shows image data as hex text, two digits a byte: index 2 reads characters 4 and 5. An
// index past the data makes substr or stoi throw, which fails the test.
uint8_t HexByte(const nlohmann::ordered_json& fields, size_t index)
{
    return static_cast<uint8_t>(std::stoi(fields["image data"].get<std::string>().substr(index * 2, 2), nullptr, 16));
}
} // namespace

TEST(DataBuildTextures, PicturesBecomeTexturesInTheWantedFormat)
{
    ScratchFolder folder;
    WriteTextureContent(folder, R"(
        {"class": "Texture2D", "file": "t/a.png", "fields": {"m_Name": "png"}},
        {"class": "Texture2D", "file": "t/odd.png", "format": "RGB24", "fields": {"m_Name": "odd", "m_IsReadable": false}},
        {"class": "Texture2D", "file": "t/a.png", "format": "RGB565", "fields": {"m_Name": "mips", "m_MipMap": true}},
        {"class": "Texture2D", "generator": "checker", "format": "Alpha8", "fields": {"m_Name": "checker"},
         "arguments": {"width": 8, "height": 8, "cell": 2, "colors": [[0, 0, 0, 10], [255, 255, 255, 250]]}},
        {"class": "Texture2D", "generator": "solid", "fields": {"m_Name": "solid"},
         "arguments": {"width": 2, "height": 2, "color": [1, 2, 3, 4]}},
        {"class": "Texture2D", "generator": "BorderedTile", "fields": {"m_Name": "tile"},
         "arguments": {"width": 5, "height": 4, "border": 1, "fill": [9, 8, 7, 255], "edge": [1, 2, 3, 4]}},
        {"class": "Cubemap", "files": ["t/face0.png", "t/face1.png", "t/face2.png", "t/face3.png", "t/face4.png",
                                       "t/face5.png"], "fields": {"m_Name": "cube"}})");
    std::string error;
    DataBuild build;
    // Write runs only after a successful Build, and both report through the same error string.
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    ReaderView view;
    ASSERT_TRUE(view.Read(folder.Path("Data/sharedassets0.assets")));

    const nlohmann::ordered_json* png = FindByName(view, "png");
    ASSERT_NE(nullptr, png);
    // The object gives no format, so this is what a decoded picture file gets by default. The
    // generated "solid" texture below, also without a format, is RGBA32.
    EXPECT_EQ(kTexFormatARGB32, (*png)["m_TextureFormat"]);
    EXPECT_EQ(64 * 64 * 4, (*png)["m_CompleteImageSize"]);
    // ARGB32 of pixel (3, 5): 200, 3, 5, 7.
    const size_t at = (5 * 64 + 3) * 4;
    EXPECT_EQ(200, HexByte(*png, at));
    EXPECT_EQ(3, HexByte(*png, at + 1));
    EXPECT_EQ(5, HexByte(*png, at + 2));

    const nlohmann::ordered_json* odd = FindByName(view, "odd");
    ASSERT_NE(nullptr, odd);
    // 100 * 60 texels * 3 bytes = 18000, so the odd size is neither rounded up nor are its rows
    // padded.
    EXPECT_EQ(18000, (*odd)["m_CompleteImageSize"]);
    EXPECT_EQ(kTexFormatRGB24, (*odd)["m_TextureFormat"]);
    EXPECT_EQ(false, (*odd)["m_IsReadable"]); // the given fields stay

    const nlohmann::ordered_json* mips = FindByName(view, "mips");
    ASSERT_NE(nullptr, mips);
    // The top level alone takes 64 * 64 * 2 = 8192 bytes; the expected size comes from the
    // engine's own calculation for the whole mip chain.
    EXPECT_EQ(CalculateImageMipMapSize(64, 64, kTexFormatRGB565), (*mips)["m_CompleteImageSize"]);

    const nlohmann::ordered_json* checker = FindByName(view, "checker");
    ASSERT_NE(nullptr, checker);
    // Alpha8 keeps one byte a texel, the alpha of the colour. With cells 2 wide, texels 0 and 1
    // have the first colour (10) and texel 2 starts the second (250).
    EXPECT_EQ(10, HexByte(*checker, 0));
    EXPECT_EQ(250, HexByte(*checker, 2));
    const nlohmann::ordered_json* solid = FindByName(view, "solid");
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(kTexFormatRGBA32, (*solid)["m_TextureFormat"]);
    EXPECT_EQ(4, HexByte(*solid, 3));
    // A frame one texel wide around the fill: row 1 is edge, fill, fill, fill, edge.
    const nlohmann::ordered_json* tile = FindByName(view, "tile");
    ASSERT_NE(nullptr, tile);
    // A row is 5 texels of 4 bytes, so row 1 starts at byte 20. The checks read the first byte of
    // each texel, red: 9 in the fill, 1 in the edge.
    const int row = 5 * 4;
    const int expected[] = {1, 9, 9, 9, 1};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(expected[x], HexByte(*tile, row + x * 4)) << x;
    EXPECT_EQ(1, HexByte(*tile, 0));
    // Byte 3 * 20 + 2 * 4 = 68 is the middle of the last row, which is edge although its column is
    // fill in row 1.
    EXPECT_EQ(1, HexByte(*tile, 3 * row + 2 * 4));

    const nlohmann::ordered_json* cube = FindByName(view, "cube");
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(6, (*cube)["m_ImageCount"]);
    ExpectEngineReadsBackEveryObject(folder.Path("Data/sharedassets0.assets"));
}

TEST(DataBuildTextures, PicturesThatDoNotDecodeOrFormatsTheBuildCannotMakeFailTheBuild)
{
    // Each case is an object that must stop the build and a part of the message expected for it.
    // In the last one a border of 2 on both sides uses up the width of 4, leaving no inside,
    // though the height of 8 would still have 4.
    const struct
    {
        const char* m_Object;
        const char* m_Message; // after the object's label
    } cases[] = {
        {R"({"class": "Texture2D", "file": "t/bad.png"})", "\"t/bad.png\" cannot be decoded as PNG or JPEG"},
        {R"({"class": "Texture2D", "file": "t/a.png", "format": "DXT1"})", "\"format\": \"DXT1\" is not one"},
        {R"({"class": "Cubemap", "files": ["t/a.png", "t/a.png", "t/a.png", "t/a.png", "t/a.png", "t/odd.png"]})",
         "the pictures differ in size"},
        {R"({"class": "Texture2D", "files": ["t/a.png"]})", "\"files\" is only for Cubemap"},
        {R"({"class": "GameObject", "format": "RGB24"})", "\"format\" is only for textures"},
        {R"({"class": "Texture2D", "generator": "BorderedTile", "arguments": {"width": 4, "height": 8, "border": 2,
            "fill": [0, 0, 0, 255], "edge": [0, 0, 0, 255]}})",
         "\"border\" must leave an inside"},
    };
    for (const auto& c : cases)
    {
        // Names the object in any failure below, since the cases share the same checks.
        SCOPED_TRACE(c.m_Object);
        ScratchFolder folder;
        WriteTextureContent(folder, c.m_Object);
        std::string error;
        DataBuild build;
        EXPECT_FALSE(build.Build(folder.Path("content"), error));
        EXPECT_NE(std::string::npos, error.find(c.m_Message)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }

    // The same failure through the command line tool, to check what a calling script sees: the
    // exit status and the output folder.
    ScratchFolder folder;
    WriteTextureContent(folder, R"({"class": "Texture2D", "file": "t/bad.png"})");
    // The single quotes keep paths with spaces whole in the shell; the expected error text is kept
    // out of the test output.
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " build '" + folder.Path("content") + "' '" +
                                folder.Path("Data") + "' 2> /dev/null";
    const int status = std::system(command.c_str());
    // The exit status means something only if the process ended normally, so this must hold before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status));
    // Exactly 1, since a shell that cannot find the tool also gives a nonzero status, 127.
    EXPECT_EQ(1, WEXITSTATUS(status));
    // A failed build leaves no output folder behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data")));
}

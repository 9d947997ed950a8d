// The game's 2D content in build/Data: atlases whose cells sit where the sprite code cuts them
// (rows bottom first), drawn pictures of their sizes with captions inside their boxes, fonts that
// match FreeType, skins with the styles the code asks for, and synthesised sounds that decode,
// peak at -1 dBFS, loop without a step and speak at their voices' pitches.
#include "External/audiokit/AudioKit.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tests/TestPaths.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/PictureContent.h"
#include "tools/databuild/SynthContent.h"
#include "tools/databuild/TextureContent.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace
{
using json = nlohmann::ordered_json;

// The built shared assets of every level, read once per process (the files are large): each
// asset sits with the level that first shows it.
const std::vector<std::unique_ptr<ReaderView>>& Game2DAssets()
{
    // Filled by the first call and deliberately not deleted, so the field pointers Find2DAsset
    // hands out stay valid until the process ends. The unique_ptr also keeps each view at one
    // address while the vector grows.
    static std::vector<std::unique_ptr<ReaderView>>* views = nullptr;
    if (views == nullptr)
    {
        views = new std::vector<std::unique_ptr<ReaderView>>();
        // Levels are counted up from 0 until a file does not open, so the numbering must have no
        // gap: assets behind a missing level would not be searched.
        for (int level = 0;; ++level)
        {
            const std::string path = std::string(ORVIK_DATA_DIR) + "/sharedassets" + std::to_string(level) + ".assets";
            if (!std::ifstream(path).good())
                break;
            views->push_back(std::make_unique<ReaderView>());
            // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a
            // function that returns a value. A view that failed to read therefore stays in the
            // list.
            EXPECT_TRUE(views->back()->Read(path)) << path;
        }
        // Finding no built data fails the test that makes the first call; later calls return the
        // same empty list, and their lookups come back null.
        EXPECT_FALSE(views->empty());
    }
    return *views;
}

// The asset of that name, of that class when one is given (an athlete's mesh and its portrait
// share a name).
const json* Find2DAsset(const std::string& name, int classID = 0)
{
    // Views are searched in level order and the first match wins. Class 0 stands for any class, so
    // a name shared between classes needs its class ID to be found reliably.
    for (const std::unique_ptr<ReaderView>& view : Game2DAssets())
        for (const ReaderView::Object& object : view->m_Objects)
            if ((classID == 0 || object.m_ClassID == classID) &&
                object.m_Fields.value("m_Name", std::string()) == name)
                return &object.m_Fields;
    return nullptr;
}

// Parsing runs with exceptions off, so a missing or malformed file comes back as a discarded value
// instead of throwing here.
json Content2DFile(const std::string& relative)
{
    std::ifstream in(std::string(ORVIK_SOURCE_DIR) + "/content/" + relative);
    return json::parse(in, nullptr, false);
}

// The result points into the caller's file value, which must outlive it. That is why the tests
// keep each parsed file in a named local instead of passing a temporary.
const json* Content2DObject(const json& file, const std::string& name)
{
    for (const json& object : file["objects"])
        if (object.value("name", std::string()) == name)
            return &object;
    return nullptr;
}

// A built texture as RGBA bytes with rows bottom first (as stored).
struct Texels2D
{
    int width = 0, height = 0;
    // Holds width * height * 4 bytes, row 0 being the bottom one. At does no range check, so
    // callers turn a distance y from the top into a row themselves: height - 1 - y.
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int row) const { return &rgba[(size_t(row) * width + x) * 4]; }
};

// Decodes the stored fields into an Image of their own format and then converts that to RGBA32, so
// that the tests compare one byte layout whether the build stored RGB565, ARGB4444 or RGBA32.
// False means that the texture is missing or its fields do not decode; the reason is dropped.
bool Read2DTexture(const std::string& name, Texels2D& texels)
{
    const json* fields = Find2DAsset(name, kClassIDTexture2D);
    std::unique_ptr<Image> picture;
    std::string error;
    if (fields == nullptr || !PictureFromTextureFields(*fields, picture, error))
        return false;
    texels.width = picture->GetWidth();
    texels.height = picture->GetHeight();
    Image rgba(texels.width, texels.height, kTexFormatRGBA32);
    ImageReference::BlitImage(rgba, *picture, kImageBlitConvert);
    // Copies the pixels as one block, which relies on the RGBA32 rows following each other without
    // padding.
    texels.rgba.assign(rgba.GetData(), rgba.GetData() + size_t(texels.width) * texels.height * 4);
    return true;
}

int Channel2D(const json& color, int c)
{
    return color[size_t(c)].get<int>();
}

// The colour a cell's table gives its centre texel: flat, or its gradient at that texel.
std::array<int, 4> CentreColour2D(const json& cell)
{
    const json& rect = cell["rect"];
    std::array<int, 4> out{};
    for (int c = 0; c < 4; ++c)
    {
        double value = Channel2D(cell["color"], c);
        if (cell.contains("to"))
        {
            // A rectangle is [x, y, width, height], so a gradient along x is measured over entry 2
            // and any other direction over entry 3. A cell without a direction runs along x.
            const bool alongX = cell.value("direction", std::string("x")) == "x";
            const double side = rect[alongX ? 2 : 3].get<double>();
            // Takes the gradient at the middle of texel floor(side / 2), the one the tests sample.
            // For a side of 270 that is texel 135, so t = 135.5 / 270, about 0.502; for an odd
            // side of 5 it is 2.5 / 5, exactly 0.5.
            const double t = (std::floor(side / 2) + 0.5) / side;
            value += (Channel2D(cell["to"], c) - value) * t;
        }
        out[size_t(c)] = int(std::lround(value));
    }
    return out;
}

// Returns the clip's encoded bytes and fills info and samples by decoding them. A decoding failure
// is recorded but does not stop the caller, which has to check the sample count before it indexes
// into samples.
std::vector<uint8_t> DecodeClip2D(const json& fields, audiokit::DecodedInfo& info, std::vector<float>& samples)
{
    std::vector<uint8_t> bytes;
    const json& data = fields["m_AudioData"];
    // The audio data may be a string of hex digits, two to a byte, or an array of numbers; both
    // end up as the same bytes. A single digit left over at the end of a string is ignored.
    if (data.is_string())
        for (size_t i = 0; i + 1 < data.get<std::string>().size(); i += 2)
            bytes.push_back(uint8_t(std::stoi(data.get<std::string>().substr(i, 2), nullptr, 16)));
    else
        for (const json& byte : data)
            bytes.push_back(byte.get<uint8_t>());
    EXPECT_EQ(audiokit::kOK, audiokit::DecodeSound(bytes.data(), bytes.size(), &info, &samples));
    return bytes;
}

// The fundamental of a voiced stretch by autocorrelation: the shortest lag that comes within 15%
// of the best one between 60 and 400 Hz (so an octave below never wins).
double Fundamental2D(const std::vector<float>& samples, size_t from, size_t count)
{
    // A lag is a period in samples, so the highest pitch, 400 Hz, gives the shortest lag and 60 Hz
    // the longest. The table is indexed by the lag itself, and its entries below low stay 0.
    const int low = kSynthRate / 400, high = kSynthRate / 60;
    std::vector<double> correlation(size_t(high) + 1, 0.0);
    double best = 0.0;
    for (int lag = low; lag <= high; ++lag)
    {
        double sum = 0.0;
        // Reads up to high samples beyond the stretch, so the caller must leave at least a
        // sixtieth of a second of sound after from + count. The number of products is the same at
        // each lag, which keeps the sums comparable without normalising them.
        for (size_t i = from; i < from + count; ++i)
            sum += double(samples[i]) * samples[i + size_t(lag)];
        correlation[size_t(lag)] = sum;
        best = std::max(best, sum);
    }
    // A periodic sound correlates about equally well at one, two and three periods, so scanning
    // upwards meets the true period first. Demanding a local peak keeps the slope leading up to it
    // from being taken. The end lags are left out because a neighbour of theirs was not computed.
    for (int lag = low + 1; lag < high; ++lag)
        if (correlation[size_t(lag)] >= 0.85 * best && correlation[size_t(lag)] >= correlation[size_t(lag) - 1] &&
            correlation[size_t(lag)] >= correlation[size_t(lag) + 1])
            return double(kSynthRate) / lag;
    // No peak gives 0 Hz, which lies below any voice's range. A fully silent stretch does not get
    // here: all its sums are 0 and equal, so the first lag tested passes and yields a little under
    // 400 Hz, above any voice's range.
    return 0.0;
}
} // namespace

// Ties three things together: the texture coordinates written as constants, the pixel rectangle
// they come from, and the texels that the built atlas holds there.
TEST(Content2D, HudMeterFillSitsAtItsUVRect)
{
    // As the sprite code turns a pixel rectangle from the top-left into texture coordinates.
    const float size = 1024.0f;
    EXPECT_FLOAT_EQ(0.021484375f, 22.0f / size);
    // Texture coordinates count from the bottom, so v is the rectangle's lower edge: 29 + 70 = 99
    // rows down from the top, and 1 - 99 / 1024 = 0.9033203. The other three values are plain
    // divisions by the side.
    EXPECT_FLOAT_EQ(0.9033203f, 1.0f - float(29 + 70) / size);
    EXPECT_FLOAT_EQ(0.26367188f, 270.0f / size);
    EXPECT_FLOAT_EQ(0.068359375f, 70.0f / size);

    Texels2D hud;
    ASSERT_TRUE(Read2DTexture("HudAtlas", hud));
    // The coordinates are scaled by a fixed side of 1024, so they only name the right texel if the
    // atlas has that size. The centre then comes out at column 22 + 135 = 157 and stored row 925 +
    // 35 = 960.
    ASSERT_EQ(1024, hud.width);
    ASSERT_EQ(1024, hud.height);
    // The UV rectangle's centre, in stored rows.
    const int x = int((0.021484375f + 0.26367188f / 2) * size), row = int((0.9033203f + 0.068359375f / 2) * size);
    const json* fill = nullptr;
    const json atlases = Content2DFile("assets/Atlases.json");
    for (const json& cell : (*Content2DObject(atlases, "HudAtlas"))["arguments"]["cells"])
        if (cell["name"] == "MeterFill")
            fill = &cell;
    // A renamed cell would leave the pointer null, so this has to stop the test before the colour
    // is computed from it.
    ASSERT_NE(nullptr, fill);
    const std::array<int, 4> expected = CentreColour2D(*fill);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[size_t(c)], hud.At(x, row)[c], 3) << "channel " << c;
    // Green on the left, red on the right.
    EXPECT_GT(hud.At(24, row)[1], 150);
    // The fill covers columns 22 to 291. Columns 24 and 289 are each two texels inside an end,
    // clear of the edge itself.
    EXPECT_GT(hud.At(289, row)[0], 150);
}

// Checks an atlas in two passes. The first compares the centre of each cell with the colour its
// table asks for and marks the cell's rectangle as covered; the second looks for visible texels in
// what is left unmarked.
TEST(Content2D, AtlasCellsHoldTheirColoursAndNothingLeaksOutside)
{
    const json atlases = Content2DFile("assets/Atlases.json");
    for (const char* name : {"HudAtlas", "MenuAtlas", "SampleAtlas"})
    {
        SCOPED_TRACE(name);
        const json* object = Content2DObject(atlases, name);
        ASSERT_NE(nullptr, object);
        Texels2D texels;
        ASSERT_TRUE(Read2DTexture(name, texels));
        const json& arguments = (*object)["arguments"];
        ASSERT_EQ(arguments["width"].get<int>(), texels.width);
        ASSERT_EQ(arguments["height"].get<int>(), texels.height);
        EXPECT_EQ(int(kTexFormatRGBA32), Find2DAsset(name)->value("m_TextureFormat", 0));
        const int H = texels.height;
        // One flag per texel, in the same bottom-first order as the stored rows, so that the
        // second pass can use the same index for both.
        std::vector<bool> covered(size_t(texels.width) * H, false);
        for (const json& cell : arguments["cells"])
        {
            // The table counts y from the top. With H = 1024, a cell at y = 29 of height 70 fills
            // stored rows 925 to 994, and its sampled centre is row 925 + 35 = 960.
            const int x = cell["rect"][0], y = cell["rect"][1], w = cell["rect"][2], h = cell["rect"][3];
            // Rows bottom first: the cell fills rows H - y - h ... H - y - 1.
            for (int row = H - y - h; row < H - y; ++row)
                for (int column = x; column < x + w; ++column)
                    covered[size_t(row) * texels.width + column] = true;
            const std::array<int, 4> expected = CentreColour2D(cell);
            const uint8_t* centre = texels.At(x + w / 2, H - y - h + h / 2);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(expected[size_t(c)], centre[c], 3) << cell["name"] << " channel " << c;
        }
        // Leaks are counted and reported once; an expectation per texel could print hundreds of
        // thousands of failures. Only alpha is looked at, so a fully transparent texel may hold
        // any colour.
        int leaks = 0;
        for (int row = 0; row < H; ++row)
            for (int column = 0; column < texels.width; ++column)
                if (!covered[size_t(row) * texels.width + column] && texels.At(column, row)[3] != 0)
                    ++leaks;
        EXPECT_EQ(0, leaks) << "texels outside every cell that are not transparent";
    }
}

TEST(Content2D, BestMarkerPlateReadsTheSameTurnedAboutY)
{
    // The marker is shown turned 180 degrees about y and, unturned, as the field events' badge.
    Texels2D hud;
    ASSERT_TRUE(Read2DTexture("HudAtlas", hud));
    // The marker's rectangle in pixels from the top-left corner, written out here rather than read
    // from the atlas table, so moving the cell means changing these numbers too.
    const int x = 836, y = 549, w = 152, h = 66;
    int differences = 0, opaque = 0;
    for (int row = hud.height - y - h; row < hud.height - y; ++row)
        for (int i = 0; i < w; ++i)
        {
            opaque += hud.At(x + i, row)[3] == 255 ? 1 : 0;
            // Column i is compared with its mirror image, 836 with 987 and so on inwards, over all
            // four channels. The loop runs the full width, so a mismatched pair is counted from
            // both sides.
            differences += std::memcmp(hud.At(x + i, row), hud.At(x + w - 1 - i, row), 4) != 0 ? 1 : 0;
        }
    EXPECT_EQ(0, differences);
    // An empty cell would be perfectly symmetric as well. Asking for more than 152 * 66 / 2 = 5016
    // opaque texels makes sure that a plate is there.
    EXPECT_GT(opaque, w * h / 2);
}

// Goes through a table of expected sizes and formats and compares it with the serialized fields,
// without decoding any pixels.
TEST(Content2D, PicturesHaveTheirSizesClampedWithoutMipMaps)
{
    const struct
    {
        const char* name;
        int width, height;
        int format;
    } kPictures[] = {
        // Opaque pictures are 16-bit RGB565; the translucent ones shown large 16-bit ARGB4444 (the
        // full-screen gradient overlays are strips the GUI stretches); small icons RGBA32.
        {"Loading", 1024, 768, kTexFormatRGB565},
        {"Home", 1024, 768, kTexFormatRGB565},
        {"Page", 1024, 768, kTexFormatRGB565},
        {"LeavingBackground", 4, 768, kTexFormatRGBA32},
        {"LeavingPicture", 599, 432, kTexFormatARGB4444},
        {"StandingsBackground", 939, 516, kTexFormatARGB4444},
        {"PageTexture", 4, 768, kTexFormatRGBA32},
        {"Header", 211, 74, kTexFormatRGBA32},
        {"AttemptIcon", 32, 32, kTexFormatRGBA32},
        {"RecordIcon", 32, 32, kTexFormatRGBA32},
        {"ValidIcon", 14, 14, kTexFormatRGBA32},
        {"FailedIcon", 14, 14, kTexFormatRGBA32},
        {"AchievementBanner", 510, 202, kTexFormatARGB4444},
        {"Athlete0", 512, 512, kTexFormatRGB565},
        {"Athlete4", 512, 512, kTexFormatRGB565},
        // The hints the overlays place on fixed rectangles.
        {"RunningContinue", 258, 137, kTexFormatARGB4444},
        {"RunningStartSwipe", 526, 107, kTexFormatARGB4444},
        {"RunningStrokes", 107, 517, kTexFormatARGB4444},
        {"RunningStartCaption", 442, 68, kTexFormatARGB4444},
        {"RunningStrokesCaption", 292, 107, kTexFormatARGB4444},
        {"HighJumpContinue", 258, 137, kTexFormatARGB4444},
        {"HighJumpStartSwipe", 526, 107, kTexFormatARGB4444},
        {"HighJumpStartCaption", 442, 68, kTexFormatARGB4444},
        {"HighJumpStrokes", 107, 517, kTexFormatARGB4444},
        {"HighJumpStrokesCaption", 292, 107, kTexFormatARGB4444},
        {"LongJumpStartSwipe", 526, 107, kTexFormatARGB4444},
        {"LongJumpStartCaption", 442, 68, kTexFormatARGB4444},
        {"LongJumpStrokes", 107, 517, kTexFormatARGB4444},
        {"LongJumpStrokesCaption", 292, 107, kTexFormatARGB4444},
        {"PoleVaultStartSwipe", 526, 107, kTexFormatARGB4444},
        {"PoleVaultStartCaption", 328, 68, kTexFormatARGB4444},
        {"PoleVaultStrokes", 107, 517, kTexFormatARGB4444},
        {"PoleVaultStrokesCaption", 292, 107, kTexFormatARGB4444},
        {"JavelinContinue", 258, 137, kTexFormatARGB4444},
        {"JavelinStartSwipe", 526, 107, kTexFormatARGB4444},
        {"JavelinStartCaption", 328, 68, kTexFormatARGB4444},
        {"JavelinStrokes", 107, 517, kTexFormatARGB4444},
        {"JavelinStrokesCaption", 292, 107, kTexFormatARGB4444},
        {"DiscusContinue", 258, 137, kTexFormatARGB4444},
        {"ShotPutContinue", 258, 137, kTexFormatARGB4444},
    };
    for (const auto& expected : kPictures)
    {
        SCOPED_TRACE(expected.name);
        const json* fields = Find2DAsset(expected.name, kClassIDTexture2D);
        ASSERT_NE(nullptr, fields);
        EXPECT_EQ(expected.width, (*fields)["m_Width"].get<int>());
        EXPECT_EQ(expected.height, (*fields)["m_Height"].get<int>());
        EXPECT_FALSE((*fields)["m_MipMap"].get<bool>());
        // Wrap mode 1 is the clamped one. Repeating would let filtering blend a picture's opposite
        // edges into each other.
        EXPECT_EQ(1, (*fields)["m_TextureSettings"]["m_WrapMode"].get<int>());
        EXPECT_EQ(expected.format, (*fields)["m_TextureFormat"].get<int>());
    }
}

TEST(Content2D, PortraitsShowTheirAthletesVestHueSkinAndHair)
{
    // Each portrait against its athlete's look in the athletes' content: the vest low in the
    // middle, a cheek and the hair above the brow.
    const json athletes = Content2DFile("assets/Athletes.json");
    // Collects a coarse vest colour from each portrait, so that the end of the test can tell
    // whether two athletes look alike.
    std::set<std::array<int, 3>> vests;
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "Athlete" + std::to_string(i);
        SCOPED_TRACE(name);
        const json* athlete = Content2DObject(athletes, name);
        ASSERT_NE(nullptr, athlete);
        const json& look = (*athlete)["arguments"];
        Texels2D portrait;
        ASSERT_TRUE(Read2DTexture(name, portrait));
        ASSERT_EQ(512, portrait.width);
        ASSERT_EQ(512, portrait.height);
        // The vest is stored as a hue, so the expected colour comes from the content code's own
        // conversion; skin and hair are stored as colours from 0 to 1 and are used as they are.
        const Vector3f vest = athlete::VestColour(look["vestHue"].get<float>());
        const struct
        {
            const char* part;
            float u, v; // from the top-left corner, in fractions of the side
            std::array<float, 3> colour;
        } kProbes[] = {
            {"vest", 0.5f, 0.92f, {vest.x, vest.y, vest.z}},
            {"cheek", 0.4f, 0.47f, {look["skin"][0], look["skin"][1], look["skin"][2]}},
            {"hair", 0.5f, 0.19f, {look["hair"][0], look["hair"][1], look["hair"][2]}},
        };
        for (const auto& probe : kProbes)
        {
            // The probes count from the top and the stored rows from the bottom. The vest's 0.92
            // gives int(471.04) = 471, hence row 511 - 471 = 40, near the bottom of the picture.
            const uint8_t* texel = portrait.At(int(probe.u * 512), 511 - int(probe.v * 512));
            // The tolerance of 9 leaves room for one step of a five-bit channel, 255 / 31 or about
            // 8.2, by which a dithered RGB565 texel may differ from the drawn colour.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(probe.colour[size_t(c)] * 255.0f, texel[c], 9.0f) << probe.part << " channel " << c;
        }
        const uint8_t* texel = portrait.At(256, 511 - int(0.92f * 512));
        // Dividing by 16 leaves 16 levels per channel, so small differences inside one level do
        // not make two vests distinct. Five athletes must give five entries.
        vests.insert({texel[0] / 16, texel[1] / 16, texel[2] / 16});
    }
    EXPECT_EQ(5u, vests.size()) << "every athlete wears a vest of its own colour";
}

TEST(Content2D, HintsComeAsEachEventsSetAndLoadByTheirPaths)
{
    // Gesture pictures and captions per event, as its overlay's pages show them; every one is
    // listed under "hints/<name in lower case>" in the resource container, which stays sorted.
    const struct
    {
        // A hint belongs to an event when its name starts with this prefix. No prefix may be the
        // start of another, or a hint would be counted twice and the total below would be off.
        const char* prefix;
        size_t count;
    } kSets[] = {{"Hints/Running", 5},   {"Hints/Hurdles", 2}, {"Hints/HighJump", 9}, {"Hints/LongJump", 7},
                 {"Hints/PoleVault", 9}, {"Hints/Javelin", 7}, {"Hints/Discus", 10},  {"Hints/ShotPut", 10}};
    const json hints = Content2DFile("assets/Hints.json");
    std::map<std::string, std::string> expected; // path -> object name
    for (const json& object : hints["objects"])
    {
        const std::string name = object["name"];
        std::string path = name;
        // The character goes through unsigned char because tolower is undefined for negative
        // values, which a plain char can hold.
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        expected[path] = name;
        // The built texture carries the name without its folder: "Hints/RunningContinue" is looked
        // up as "RunningContinue". A name without a slash would be used whole, since npos + 1
        // wraps to 0.
        const json* fields = Find2DAsset(name.substr(name.find('/') + 1), kClassIDTexture2D);
        ASSERT_NE(nullptr, fields) << name;
        EXPECT_EQ(int(kTexFormatARGB4444), (*fields)["m_TextureFormat"].get<int>()) << name;
    }
    size_t listed = 0;
    for (const auto& set : kSets)
    {
        // Calling rfind with position 0 can match only at the start, which makes it a prefix test.
        const size_t count = size_t(std::count_if(
            hints["objects"].begin(), hints["objects"].end(),
            [&](const json& object) { return object["name"].get<std::string>().rfind(set.prefix, 0) == 0; }));
        EXPECT_EQ(set.count, count) << set.prefix;
        listed += count;
    }
    // The counts above add up to 59. A hint whose name has an unlisted prefix raises the left side
    // alone, so adding an event means adding a row to the table.
    EXPECT_EQ(hints["objects"].size(), listed) << "a hint outside every event's set";

    const json settings = Content2DFile("settings.json");
    const json* resources = Content2DObject(settings, "ResourceManager");
    ASSERT_NE(nullptr, resources);
    std::vector<std::string> paths;
    for (const json& entry : (*resources)["fields"]["m_Container"])
    {
        const std::string path = entry["first"];
        paths.push_back(path);
        // Paths outside the hints have no expectation of their own here, but they were already
        // stored for the order and duplicate checks that end the test.
        if (path.rfind("hints/", 0) != 0)
            continue;
        ASSERT_EQ(1u, expected.count(path)) << path << " names no hint";
        EXPECT_EQ("assets/Hints.json", entry["second"]["file"]) << path;
        EXPECT_EQ(expected[path], entry["second"]["name"]) << path;
        // Each path is crossed off when it is met. A second entry for it then fails the count
        // above, and whatever remains after the loop is a hint that the container does not list.
        expected.erase(path);
    }
    // gtest evaluates the streamed message only on failure, when the map has an entry, so begin()
    // is not dereferenced on an empty map.
    EXPECT_TRUE(expected.empty()) << expected.size() << " hints without a path, the first " << expected.begin()->first;
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    // Equal paths are neighbours only in a sorted list, so this check for duplicates builds on the
    // one before it.
    EXPECT_EQ(paths.end(), std::adjacent_find(paths.begin(), paths.end()));
}

TEST(PictureGenerator, CaptionsStayInsideTheirBoxes)
{
    // Every text of the game's pictures, drawn alone on its picture's canvas, plus captions that
    // must shrink to fit.
    std::vector<json> cases;
    for (const char* file : {"assets/Loading.json", "assets/Pictures.json", "assets/Overlay.json", "assets/Hints.json"})
    {
        const json pictures = Content2DFile(file);
        for (const json& object : pictures["objects"])
        {
            // The files also hold prefabs built around their pictures.
            if (object.value("generator", std::string()) != "Picture")
                continue;
            // Putting each text step alone on an otherwise empty canvas means that any texel with
            // alpha must come from that text, not from a background or a neighbouring step.
            for (const json& step : object["arguments"]["draw"])
                if (step.contains("text"))
                    cases.push_back({{"width", object["arguments"]["width"]},
                                     {"height", object["arguments"]["height"]},
                                     {"draw", json::array({step})}});
        }
    }
    // Guards against passing on nothing, for instance if the generator's name changed and the
    // filter above let no object through.
    ASSERT_GE(cases.size(), 30u);
    // Neither hand-written caption fits at the size it asks for: the first is far too long for 56
    // texels at size 40, and the second needs two lines of size 30 in a box 30 high.
    cases.push_back(json::parse(R"({"width": 64, "height": 32, "draw": [{"text": "A long caption that must shrink",
        "box": [4, 4, 56, 24], "size": 40, "bold": true, "color": [255, 255, 255, 255]}]})"));
    cases.push_back(
        json::parse(R"({"width": 100, "height": 100, "draw": [{"text": "Two\nlines", "box": [10, 60, 80, 30],
        "size": 30, "align": "right", "color": [255, 0, 0, 255]}]})"));
    for (const json& arguments : cases)
    {
        const json& step = arguments["draw"][0];
        SCOPED_TRACE(step["text"].get<std::string>());
        DrawnPicture picture;
        std::string error;
        ASSERT_TRUE(DrawPicture(arguments, picture, error)) << error;
        const int x0 = step["box"][0].get<int>(), y0 = step["box"][1].get<int>();
        const int x1 = x0 + step["box"][2].get<int>(), y1 = y0 + step["box"][3].get<int>();
        int inside = 0, outside = 0;
        // Boxes are half-open, so [4, 4, 56, 24] covers columns 4 to 59 and rows 4 to 27. The rows
        // of a drawn picture are compared with the box directly, counted from the top, unlike the
        // bottom-first rows of a built texture. The conditional picks which of the two counters is
        // incremented.
        for (int y = 0; y < picture.m_Height; ++y)
            for (int x = 0; x < picture.m_Width; ++x)
                if (picture.m_Texels[(size_t(y) * picture.m_Width + x) * 4 + 3] != 0)
                    ++(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside);
        // Without a minimum of visible texels, a text that was not drawn at all would count as
        // staying inside its box.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(0, outside);
    }
}

// Draws the same atlas twice for identical bytes, then feeds in a table of broken arguments and
// checks that each is refused with a message naming the step or cell at fault.
TEST(PictureGenerator, SameArgumentsSameBytesAndBadStepsNamed)
{
    const json atlases = Content2DFile("assets/Atlases.json");
    const json atlas = (*Content2DObject(atlases, "MenuAtlas"))["arguments"];
    DrawnPicture first, second;
    std::string error;
    ASSERT_TRUE(DrawAtlas(atlas, first, error)) << error;
    ASSERT_TRUE(DrawAtlas(atlas, second, error)) << error;
    EXPECT_EQ(first.m_Texels, second.m_Texels);

    const struct
    {
        const char* arguments;
        // Only the beginning of the message, which is compared at position 0. Wording after it may
        // change freely, but the "draw[0]" or "cells[0]" that locates the mistake is fixed.
        const char* error;
    } kBad[] = {
        {R"({"width": 0, "height": 4})", "\"width\" and \"height\" must be whole numbers from 1 to 4096"},
        {R"({"width": 4, "height": 4, "draw": [{"spiral": 1}]})", "draw[0]: a step is fill, rect"},
        {R"({"width": 4, "height": 4, "draw": [{"rect": [0, 0, 4], "color": [1, 2, 3, 4]}]})", "draw[0]: a shape is"},
        {R"({"width": 4, "height": 4, "draw": [{"fill": [0, 0, 0, 300]}]})", "draw[0]: \"fill\" must be"},
        {R"({"width": 4, "height": 4, "draw": [{"icon": "dragon", "box": [0, 0, 4, 4], "color": [0, 0, 0, 255]}]})",
         "draw[0]: no icon \"dragon\""},
        {R"({"width": 4, "height": 4, "draw": [{"text": "x", "box": [0, 0, 2, 2], "size": 12}]})",
         "draw[0]: the text \"x\" does not fit its box"},
        {R"({"width": 4, "height": 4, "draw": [{"portrait": {"build": 1.5}, "box": [0, 0, 4, 4]}]})",
         "draw[0]: a portrait is {\"portrait\": {\"build\" (0.8 to 1.2)"},
        {R"({"width": 4, "height": 4, "draw": [{"portrait": {"skin": [1, 2, 0]}, "box": [0, 0, 4, 4]}]})",
         "draw[0]: a portrait's \"skin\" and \"hair\" are [r, g, b] from 0 to 1"},
        {R"({"width": 4, "height": 4, "draw": [{"portrait": {}}]})", "draw[0]: a portrait needs its \"box\""},
        {R"({"width": 8, "height": 8, "cells": [{"name": "A", "rect": [4, 4, 8, 8], "color": [0, 0, 0, 255]}]})",
         "cells[0] \"A\": the rectangle must be whole texels inside the atlas"},
    };
    for (const auto& bad : kBad)
    {
        const json arguments = json::parse(bad.arguments);
        DrawnPicture picture;
        std::string problem;
        // Arguments with "cells" describe an atlas and all others a picture, so a new row in the
        // table reaches the right generator by its own keys.
        const bool built = arguments.contains("cells") ? DrawAtlas(arguments, picture, problem)
                                                       : DrawPicture(arguments, picture, problem);
        EXPECT_FALSE(built) << bad.arguments;
        EXPECT_EQ(0u, problem.find(bad.error)) << problem;
    }
}

// Loads each source font with FreeType at the size the content asks for and compares its advances
// with the widths stored in the built asset.
TEST(Content2D, FontAdvancesEqualFreeType)
{
    FT_Library library = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    const json fonts = Content2DFile("assets/Fonts.json");
    for (const json& object : fonts["objects"])
    {
        if (object["class"] != "Font")
            continue;
        const std::string name = object["name"];
        SCOPED_TRACE(name);
        const json* fields = Find2DAsset(name);
        ASSERT_NE(nullptr, fields);
        const int size = object["arguments"]["size"];
        EXPECT_GE(size, 20);
        EXPECT_EQ(float(size), (*fields)["m_FontSize"].get<float>());
        FT_Face face = nullptr;
        // The font's path is used just as the content gives it, not joined to the source folder as
        // the content files are, so it has to resolve from where the test runs.
        ASSERT_EQ(0, FT_New_Face(library, object["arguments"]["file"].get<std::string>().c_str(), 0, &face));
        // A width of 0 tells FreeType to use the height for both.
        ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)));
        ASSERT_EQ(95u + 96u, (*fields)["m_CharacterRects"].size());
        for (const json& character : (*fields)["m_CharacterRects"])
        {
            const uint32_t code = character["index"];
            // Hinting can change an advance, so the glyph is loaded with fixed flags; an unhinted
            // load could give different widths. A code the font lacks maps to glyph 0, whose
            // advance is then the one compared.
            ASSERT_EQ(0, FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER));
            // FreeType gives the advance in 26.6 fixed point, 64 units to a pixel: 640 means 10
            // pixels. The comparison is exact, so the build may not round differently.
            EXPECT_EQ(float(face->glyph->advance.x) / 64.0f, character["width"].get<float>()) << code;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// Works on the content files alone: a skin's styles are followed by name to the fonts and
// background tiles they refer to, and the names found are then compared with the required list.
TEST(Content2D, SkinsHoldTheStylesTheCodeAsksForWithFonts)
{
    const json skins = Content2DFile("assets/Skins.json");
    const json fonts = Content2DFile("assets/Fonts.json");
    const struct
    {
        const char* skin;
        std::vector<std::string> styles;
    } kSkins[] = {
        // The in-game overlay's names and the achievement banner's.
        {"EventSkin",
         {"OverlayButton", "StandingsTitle", "StandingsEvents", "StandingsPlayer", "LeavingLabel", "BestResult",
          "BannerMessage"}},
        {"MenuSkin",
         {"MenuTitle",       "MenuHeader",      "MenuHeading",  "MenuBack",    "MenuListButton", "MenuGroup",
          "MenuGroupButton", "MenuToggle",      "MenuNumber",   "MenuConfirm", "MenuPicture",    "MenuLeftArrow",
          "MenuRightArrow",  "MenuMessage",     "MenuCredits",  "MenuRecords", "MenuLabel",      "MenuSliderFrame",
          "MenuSlider",      "MenuSliderThumb", "BannerMessage",   "MenuEventButton", "MenuEventToggle"}},
    };
    for (const auto& expected : kSkins)
    {
        SCOPED_TRACE(expected.skin);
        const json* skin = Content2DObject(skins, expected.skin);
        ASSERT_NE(nullptr, skin);
        std::set<std::string> names;
        // The font and background checks cover all custom styles of the skin, including ones the
        // list does not require. Extra styles are allowed; missing ones fail at the end.
        for (const json& style : (*skin)["fields"]["m_CustomStyles"])
        {
            names.insert(style["m_Name"].get<std::string>());
            const json& font = style["m_Font"];
            ASSERT_TRUE(font.is_object()) << style["m_Name"];
            EXPECT_EQ("assets/Fonts.json", font["file"]);
            // A reference holds a file and a name. The name is looked up in the font content to
            // reach the size the font is generated with, which must be at least 20.
            const json* object = Content2DObject(fonts, font["name"]);
            ASSERT_NE(nullptr, object) << font["name"];
            EXPECT_GE((*object)["arguments"]["size"].get<int>(), 20);
            // Every background is a tile of the skins' file.
            for (const char* state : {"m_Normal", "m_Hover", "m_Active", "m_OnNormal"})
                if (style.contains(state) && !style[state]["m_Background"].is_null())
                    EXPECT_NE(nullptr, Content2DObject(skins, style[state]["m_Background"]));
        }
        for (const std::string& name : expected.styles)
            EXPECT_EQ(1u, names.count(name)) << name;
    }
}

// Decodes each built sound and holds it against the arguments it was generated from: format,
// level, exact length and the way it begins and ends.
TEST(Content2D, SoundsDecodePeakAtMinusOneDecibelAndLoopWithoutAStep)
{
    int checked = 0;
    const json sounds = Content2DFile("assets/Sounds.json");
    for (const json& object : sounds["objects"])
    {
        const std::string name = object["name"];
        SCOPED_TRACE(name);
        const json* fields = Find2DAsset(name);
        ASSERT_NE(nullptr, fields);
        audiokit::DecodedInfo info;
        std::vector<float> samples;
        DecodeClip2D(*fields, info, samples);
        EXPECT_EQ(kSynthRate, info.frequency);
        EXPECT_EQ(1, info.channels);
        EXPECT_EQ(16, info.bits);
        // Stops before front() and back() are used, which are undefined on an empty vector.
        ASSERT_GT(samples.size(), 100u);
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::fabs(sample));
        // A peak of -1 dB is an amplitude of about 0.891, and the tolerance admits roughly 0.841
        // to 0.944. A silent clip gives minus infinity and fails as well.
        EXPECT_NEAR(-1.0, 20.0 * std::log10(peak), 0.5);
        const double seconds = object["arguments"]["seconds"];
        // The length must match to the sample, so the encoding may add no padding. Rounding
        // matters because a product such as 0.4 times the rate can land just below a whole number.
        EXPECT_EQ(size_t(std::llround(seconds * kSynthRate)), samples.size());
        // In a loop the last sample is followed by the first, so those two must nearly agree, at
        // whatever level. A sound played once is instead preceded and followed by silence, so both
        // of its ends must be near 0 or it would click.
        if (object["arguments"].value("loop", false))
            EXPECT_LT(std::fabs(samples.back() - samples.front()), 0.01f) << "the seam of the loop";
        else
        {
            EXPECT_LT(std::fabs(samples.front()), 0.01f) << "starts at silence";
            EXPECT_LT(std::fabs(samples.back()), 0.01f) << "ends at silence";
        }
        ++checked;
    }
    EXPECT_GE(checked, 35);
    // These lengths are read from the content, but the loop above has already tied the decoded
    // sample counts to them.
    EXPECT_EQ(16.0, (*Content2DObject(sounds, "MenuMusic"))["arguments"]["seconds"].get<double>());
    EXPECT_GE((*Content2DObject(sounds, "CrowdMurmur"))["arguments"]["seconds"].get<double>(), 5.0);
    EXPECT_EQ(0.4, (*Content2DObject(sounds, "BarHit"))["arguments"]["seconds"].get<double>());
}

// Estimates the pitch in the middle of each voice clip and expects it inside that voice's range, A
// lying lower than B.
TEST(Content2D, VoicesSpeakAtTheirPitches)
{
    const struct
    {
        const char* name;
        double low, high;
    } kVoices[] = {
        {"VoiceAEffort", 100, 140}, {"VoiceAGrunt", 100, 140}, {"VoiceAShout", 100, 170},
        {"VoiceBEffort", 190, 250}, {"VoiceBGrunt", 190, 250}, {"VoiceBShout", 190, 300},
    };
    for (const auto& voice : kVoices)
    {
        SCOPED_TRACE(voice.name);
        const json* fields = Find2DAsset(voice.name);
        ASSERT_NE(nullptr, fields);
        audiokit::DecodedInfo info;
        std::vector<float> samples;
        DecodeClip2D(*fields, info, samples);
        // A window of 0.08 s holds eight periods at 100 Hz, the lowest pitch accepted here.
        const size_t window = size_t(0.08 * kSynthRate);
        // Also keeps the correlation within the clip. It reads half a window plus a sixtieth of a
        // second past the middle, about 0.057 s, while more than 0.08 s is left there.
        ASSERT_GT(samples.size(), window * 2);
        const double f0 = Fundamental2D(samples, samples.size() / 2 - window / 2, window);
        EXPECT_GE(f0, voice.low);
        EXPECT_LE(f0, voice.high);
    }
}

// The same seed must reproduce every sample and another seed must not; after that, broken
// arguments have to be refused with the layer named.
TEST(SynthGenerator, SameArgumentsSameBytesSeedsDifferAndBadLayersNamed)
{
    const json arguments = json::parse(R"({"seconds": 0.5, "seed": 7, "layers": [{"crowd": 4}, {"claps": 20},
        {"noise": "pink", "lowpass": 2000}]})");
    std::vector<float> first, second, other;
    std::string error;
    ASSERT_TRUE(RenderSynth(arguments, first, error)) << error;
    ASSERT_TRUE(RenderSynth(arguments, second, error)) << error;
    EXPECT_EQ(first, second);
    // A copy that differs in its seed alone, so any change in the samples comes from the seed.
    json reseeded = arguments;
    reseeded["seed"] = 8;
    ASSERT_TRUE(RenderSynth(reseeded, other, error)) << error;
    EXPECT_NE(first, other);

    const struct
    {
        const char* arguments;
        // Matched as the beginning of the message. The first two rows meet the same rule, one
        // through a length of 0 and the other through an empty list of layers.
        const char* error;
    } kBad[] = {
        {R"({"seconds": 0, "layers": [{"tone": 440}]})", "a sound lasts 0.01 to 60 s"},
        {R"({"seconds": 1, "layers": []})", "a sound lasts 0.01 to 60 s and has 1 to 64 layers"},
        {R"({"seconds": 1, "layers": [{"voice": "C"}]})", "layers[0]: a voice layer is"},
        {R"({"seconds": 1, "layers": [{"tone": 440, "envelope": [[1, 1], [0.5, 0]]}]})",
         "layers[0]: \"envelope\" is [[time, level], ...] with rising times"},
        {R"({"seconds": 1, "layers": [{"notes": [[0, 1, 200]]}]})", "layers[0]: a note layer is"},
        {R"({"seconds": 1, "layers": [{"tone": 30000}]})", "layers[0]: a tone layer is"},
        {R"({"seconds": 1, "layers": [{"tone": 440, "gain": 0}]})", "the sound is silent"},
        {R"({"seconds": 1, "tempo": 3, "layers": [{"tone": 440}]})", "expected the arguments"},
    };
    for (const auto& bad : kBad)
    {
        std::vector<float> samples;
        std::string problem;
        EXPECT_FALSE(RenderSynth(json::parse(bad.arguments), samples, problem)) << bad.arguments;
        EXPECT_EQ(0u, problem.find(bad.error)) << problem;
    }
}

// Opaque pictures go to RGB565 dithered: a full-screen gradient would otherwise fall into bands
// of 8 levels a step. Each 4 x 4 block averages to the drawn colour within a fraction of a step,
// every texel stays within one step of it, and a colour RGB565 holds exactly is untouched.
TEST(PictureGenerator, OpaquePicturesAreDitheredTowardsTheirDrawnColours)
{
    // A gradient in red and green; blue 132 is no 5-bit level.
    Image picture(64, 4, kTexFormatRGBA32), drawn(64, 4, kTexFormatRGBA32);
    // Both images start out identical. The dithering works in place, so the second one keeps the
    // drawn colours for comparison.
    for (Image* image : {&picture, &drawn})
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 64; ++x)
            {
                uint8_t* texel = image->GetRowPtr(y) + x * 4;
                // Across the 64 columns red climbs from 0 to 252 while green falls from 255 to 3,
                // so the two channels are tested in opposite directions.
                texel[0] = uint8_t(x * 4), texel[1] = uint8_t(255 - x * 4), texel[2] = 132, texel[3] = 255;
            }
    DitherTo565(picture);
    // The highest level of each channel: 5, 6 and 5 bits give 31, 63 and 31 steps between 0 and
    // 255.
    const int steps[3] = {31, 63, 31};
    for (int block = 0; block < 16; ++block)
        for (int c = 0; c < 3; ++c)
        {
            double sum = 0.0, want = 0.0;
            for (int y = 0; y < 4; ++y)
                for (int x = block * 4; x < block * 4 + 4; ++x)
                {
                    const int got = picture.GetRowPtr(y)[x * 4 + c], was = drawn.GetRowPtr(y)[x * 4 + c];
                    // The integer division gives a limit of 8 + 1 = 9 for red and blue and 4 + 1 =
                    // 5 for green, one step with room for rounding.
                    EXPECT_LE(std::abs(got - was), 255 / steps[c] + 1) << "texel " << x << "," << y;
                    // Rounds to the nearest level and back, which changes any value that is not a
                    // level. In five bits 99 goes to level 12 and returns as 99, while 100 also
                    // goes to level 12 and would return as 99.
                    EXPECT_EQ(got, std::lround(std::lround(got * steps[c] / 255.0) * 255.0 / steps[c]))
                        << "not a level of its channel";
                    sum += got, want += was;
                }
            // Sixteen texels make a block. Its average may be off by 0.35 of a step, about 2.9 for
            // red and blue and 1.4 for green; plain rounding could miss a flat colour by up to
            // half a step.
            EXPECT_NEAR(want / 16.0, sum / 16.0, 255.0 / steps[c] * 0.35) << "block " << block << " channel " << c;
        }
    // Full red is the top level of its channel, so dithering has nothing to spread. The image
    // spans four 4 x 4 blocks, and red must stay at 255 in all of them.
    Image exact(8, 8, kTexFormatRGBA32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* texel = exact.GetRowPtr(y) + x * 4;
            texel[0] = 255, texel[1] = 0, texel[2] = 0, texel[3] = 255;
        }
    DitherTo565(exact);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(255, exact.GetRowPtr(y)[x * 4]) << x << "," << y;
}

// A translucent picture asked in 16 bits is ARGB4444 with each channel the nearest of its 16
// levels to the drawn one (truncation would darken 30 to 16); without the flag it stays RGBA32,
// an opaque one is RGB565 either way, and the flag is a boolean.
TEST(PictureGenerator, TranslucentPicturesAskedInSixteenBitsRoundToTheNearestLevel)
{
    RegisterClassesForDataBuild();
    // The alpha of 90 is what makes this picture translucent. Scaled by 15 / 255, the channels are
    // 1.76, 5.88, 14.71 and 5.29, which round to red 2, green 6, blue 15 and alpha 5.
    json arguments = json::parse(R"({"width": 8, "height": 8, "draw": [{"fill": [30, 100, 250, 90]}]})");
    json wide, narrow, opaque;
    std::string error;
    ASSERT_TRUE(GeneratePictureTexture(arguments, wide, error)) << error;
    EXPECT_EQ(int(kTexFormatRGBA32), wide["m_TextureFormat"].get<int>());
    // The same arguments are changed step by step, so the flag set here still holds when the
    // opaque fill replaces the translucent one.
    arguments["sixteenBit"] = true;
    ASSERT_TRUE(GeneratePictureTexture(arguments, narrow, error)) << error;
    ASSERT_EQ(int(kTexFormatARGB4444), narrow["m_TextureFormat"].get<int>());
    // One little-endian word: A 5, R 2, G 6, B 15.
    EXPECT_EQ("6f52", narrow["image data"].get<std::string>().substr(0, 4));
    EXPECT_EQ(8 * 8 * 2, narrow["m_CompleteImageSize"].get<int>());
    arguments["draw"] = json::parse(R"([{"fill": [30, 100, 250, 255]}])");
    ASSERT_TRUE(GeneratePictureTexture(arguments, opaque, error)) << error;
    EXPECT_EQ(int(kTexFormatRGB565), opaque["m_TextureFormat"].get<int>());
    // A string must be refused rather than read as true, and the message has to match in full
    // here, not just at its start.
    arguments["sixteenBit"] = "yes";
    EXPECT_FALSE(GeneratePictureTexture(arguments, opaque, error));
    EXPECT_EQ("\"sixteenBit\" is true or false", error);
}

// Text, GUI elements, a line and a trail in whole player runs on each OpenGL ES device: a camera
// with a GUI layer draws a pixel-correct GUI text "T" at the screen's centre, a GUI texture, a
// text mesh "I", a two-colour line and the trail of an object a behaviour moves. The glyphs'
// places and texels come from the Data folder's own font record and atlas (through the data
// build's dump); probes hold within RGB565 rounding plus 3 of their CPU references.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Rgb = ProbeColor;

int Red(const Screenshot& shot, int x, int y)
{
    return shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
}

// One glyph record of the font: its quad relative to the pen and its atlas rectangle, in pixels
// and texels (atlas rows from the bottom).
struct Glyph
{
    double vertX, vertY, vertWidth, vertHeight;
    double u0, v0, u1, v1;
};

// The built-in font ("Arial.ttf", path ID 10102) and its Alpha8 atlas (10103) as the data build
// wrote them into the Data folder's default resources.
struct BakedFont
{
    int width = 0, height = 0;
    std::vector<uint8_t> alpha; // rows from the bottom
    nlohmann::json characters;

    bool Read(const std::string& dataFolder)
    {
        const RunResult dump = RunProgram(ORVIK_DATABUILD, {"dump", dataFolder + "/orvik default resources"});
        const size_t start = dump.output.find('{');
        if (dump.exitStatus != 0 || start == std::string::npos)
            return false;
        const nlohmann::json file = nlohmann::json::parse(dump.output.substr(start), nullptr, false);
        if (file.is_discarded())
            return false;
        for (const nlohmann::json& object : file.value("objects", nlohmann::json::array()))
        {
            const int pathID = object["table"]["pathID"].get<int>();
            const nlohmann::json& fields = object["fields"];
            if (pathID == 10102)
                characters = fields["m_CharacterRects"];
            else if (pathID == 10103)
            {
                width = fields["m_Width"].get<int>();
                height = fields["m_Height"].get<int>();
                const std::string hex = fields["image data"].get<std::string>();
                for (size_t i = 0; i + 1 < hex.size(); i += 2)
                    alpha.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            }
        }
        return characters.is_array() && width > 0 && alpha.size() == static_cast<size_t>(width) * height;
    }

    bool Find(int character, Glyph& glyph) const
    {
        for (const nlohmann::json& record : characters)
        {
            if (record["index"].get<int>() != character)
                continue;
            const nlohmann::json &vert = record["vert"], &uv = record["uv"];
            glyph = {vert["x"].get<double>(),
                     vert["y"].get<double>(),
                     vert["width"].get<double>(),
                     vert["height"].get<double>(),
                     uv["x"].get<double>() * width,
                     uv["y"].get<double>() * height,
                     (uv["x"].get<double>() + uv["width"].get<double>()) * width,
                     (uv["y"].get<double>() + uv["height"].get<double>()) * height};
            return true;
        }
        return false;
    }

    double Texel(int x, int y) const
    {
        x = std::min(std::max(x, 0), width - 1);
        y = std::min(std::max(y, 0), height - 1);
        return alpha[static_cast<size_t>(y) * width + x];
    }

    // Bilinear filtering at texel coordinates (s, t), texel centres at halves.
    double Sample(double s, double t) const
    {
        const double x = s - 0.5, y = t - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        return (Texel(x0, y0) * (1 - fx) + Texel(x0 + 1, y0) * fx) * (1 - fy) +
               (Texel(x0, y0 + 1) * (1 - fx) + Texel(x0 + 1, y0 + 1) * fx) * fy;
    }
};

// The camera at the origin looks down +z with a vertical field of view of 60 degrees; at depth
// z a world unit covers this many pixels of a surface `height` pixels high.
double PixelsPerUnit(double z, int height)
{
    return height / 2.0 / (z * std::tan(30.0 * M_PI / 180.0));
}
} // namespace

TEST(TextProcess, GUITextGUITextureTextMeshLineAndTrailDrawWhereTheirDataSays)
{
    BakedFont font;
    ASSERT_TRUE(font.Read(ORVIK_TEXT_DATA_DIR));
    Glyph t, i;
    ASSERT_TRUE(font.Find('T', t));
    ASSERT_TRUE(font.Find('I', i));

    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path =
            (std::filesystem::temp_directory_path() / ("orvik-text-" + std::to_string(getpid()) + "-" + gl + ".png"))
                .string();
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_TEXT_DATA_DIR, "--frames", "30",
                                            "--unpaced", "--fixed-frame-time", "0.0333", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "OpenGLES error")) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
        ASSERT_EQ(320, shot.width);
        ASSERT_EQ(480, shot.height);
        const int w = shot.width, h = shot.height;

        // The GUI text's pen sits on the pixel (160, 240) from the bottom left; the glyph's quad
        // hangs from it, one texel to a pixel. Screenshot rows count from the top.
        const int left = 160 + static_cast<int>(t.vertX);
        const int right = left + static_cast<int>(t.vertWidth) - 1;
        const int topRow = h - (240 + static_cast<int>(t.vertY));
        const int bottomRow = topRow - static_cast<int>(t.vertHeight) - 1;
        ASSERT_GT(right, left + 2);
        ASSERT_GT(bottomRow, topRow + 2);
        // The bar of the T near its top corners; nothing near its bottom ones.
        EXPECT_GE(Red(shot, left + 1, topRow), 200) << "upper left of the T";
        EXPECT_GE(Red(shot, right - 1, topRow), 200) << "upper right of the T";
        EXPECT_LE(Red(shot, left + 1, bottomRow), 8) << "lower left of the T";
        EXPECT_LE(Red(shot, right - 1, bottomRow), 8) << "lower right of the T";
        // Pixel-correct: every pixel of the box is the white text over black at its texel's alpha.
        for (int row = topRow; row <= bottomRow; ++row)
            for (int x = left; x <= right; ++x)
            {
                const double a =
                    font.Texel(static_cast<int>(t.u0) + (x - left), static_cast<int>(t.v1) - 1 - (row - topRow));
                ExpectRgb565Probe(shot, x, row, {a, a, a}, "T");
            }

        // The GUI texture: centre (0.75, 0.75), a quarter of the width by a tenth of the height,
        // its texture (200, 200, 40) times the grey 0.5 (128) doubled.
        const double tint = 2.0 * 128.0 / 255.0;
        for (const double fx : {0.65, 0.75, 0.85})
            ExpectRgb565Probe(shot, static_cast<int>(fx * w), h - static_cast<int>(0.75 * h),
                              {200 * tint, 200 * tint, 40 * tint}, "GUI texture");
        EXPECT_LE(Red(shot, static_cast<int>(0.75 * w), h - static_cast<int>(0.82 * h)), 8) << "above the GUI texture";

        // The text mesh "I" at (-1.2, 1.2, 6), anchored at its middle centre: its block is the
        // advance by the line spacing, at a tenth of a unit per font pixel.
        const double k = PixelsPerUnit(6.0, h);
        const double blockLeft = -1.2 - 0.5 * 0.1 * 4.0; // 'I' advances 4 pixels
        const double glyphLeft = blockLeft + 0.1 * i.vertX, glyphWidth = 0.1 * i.vertWidth;
        const int stemRow = h / 2 - static_cast<int>(std::lround(1.2 * k)); // the quad's middle
        for (int x = static_cast<int>(w / 2 + glyphLeft * k) + 1; x < w / 2 + (glyphLeft + glyphWidth) * k - 1; ++x)
        {
            const double worldX = (x + 0.5 - w / 2.0) / k;
            const double s = i.u0 + (worldX - glyphLeft) / glyphWidth * (i.u1 - i.u0);
            const double a = font.Sample(s, 0.5 * (i.v0 + i.v1));
            ExpectRgb565Probe(shot, x, stemRow, {a, a, a}, "text mesh");
        }

        // The line from (-1.5, -2.5, 6) in (200, 40, 40) to (1.5, -2.5, 6) in (40, 40, 200).
        const int lineRow = h / 2 + static_cast<int>(2.5 * k);
        for (const double worldX : {-1.0, 0.0, 1.0})
        {
            const int x = static_cast<int>(w / 2 + worldX * k);
            const double j = ((x + 0.5 - w / 2.0) / k + 1.5) / 3.0;
            ExpectRgb565Probe(shot, x, lineRow, {200 - 160 * j, 40, 40 + 160 * j}, "line");
        }
        EXPECT_LE(Red(shot, static_cast<int>(w / 2 - 1.7 * k), lineRow), 8) << "before the line's start";

        // The trail of an object moved from x = -2 at 4 units a second for about a second, at
        // y = -1.5, all in (40, 200, 40).
        const int trailRow = h / 2 + static_cast<int>(1.5 * k);
        for (const double worldX : {-1.5, 0.0, 1.5})
            ExpectRgb565Probe(shot, static_cast<int>(w / 2 + worldX * k), trailRow, {40, 200, 40}, "trail");
        EXPECT_LE(Red(shot, static_cast<int>(w / 2 + 0.5 * k), trailRow - static_cast<int>(0.3 * k)), 8)
            << "beside the trail";
        std::filesystem::remove(path);
    }
}

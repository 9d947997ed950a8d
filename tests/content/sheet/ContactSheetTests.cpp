// The contact sheet's pages against their goldens (tests/content/golden), the probes that say a page
// shows what it should, and the determinism of the game's data build. One player run per screen
// (the 3D pages at 480 x 320, the interface's at 1024 x 768, ES 2.0), made once per process.
// ORVIK_REWRITE_GOLDEN=1 writes the pages of the run as the new goldens instead of comparing.
#include "tests/Deadline.h"
#include "tests/TestPaths.h"
#include "tests/player/PlayerProcessSupport.h"

#define ORVIK_SHEET_DATA_DIR OrvikTestPath("ORVIK_SHEET_DATA_DIR")

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
constexpr int kChannelTolerance = 8;
constexpr double kMostPixelsBeyond = 0.005;

struct SheetRun
{
    std::string log;
    std::vector<std::string> pages;          // in the order they were captured
    std::map<std::string, Screenshot> shots; // by page name
    bool finished = false;
};

fs::path GoldenFolder()
{
    return fs::path(ORVIK_SOURCE_DIR) / "tests" / "content" / "golden";
}

// The player run on a screen ("320x480" or "768x1024" surfaces, turned to landscape by the sheet)
// and graphics device, once per process.
const SheetRun& RunSheet(const std::string& surface, const std::string& gl = "es2")
{
    static std::map<std::string, std::unique_ptr<SheetRun>> runs;
    std::unique_ptr<SheetRun>& run = runs[surface + gl];
    if (run)
        return *run;
    run.reset(new SheetRun);
    const fs::path home =
        fs::temp_directory_path() / ("orvik-sheet-" + std::to_string(getpid()) + "-" + surface + "-" + gl);
    fs::remove_all(home);
    fs::create_directories(home);
    // The documents folder follows the user data folder; llvmpipe's threads do not change pixels.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("LP_NUM_THREADS", "2", 1);
    const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_SHEET_DATA_DIR, "--surface", surface,
                                        "--frames", "2000", "--unpaced", "--fixed-frame-time", "0.0333333"});
    unsetenv("XDG_DATA_HOME");
    run->log = result.output;
    run->finished = result.exitedNormally && result.exitStatus == 0 &&
                    result.output.find("ContactSheet: done") != std::string::npos;
    const fs::path documents = home / "orvik" / "orvik-player";
    for (const std::string& line : LinesStartingWith(result.output, "ContactSheet: page "))
    {
        const std::string name = line.substr(std::string("ContactSheet: page ").size());
        run->pages.push_back(name);
        ReadScreenshot((documents / (name + ".png")).string(), run->shots[name]);
    }
    fs::remove_all(home);
    return *run;
}

bool Rewriting()
{
    const char* value = std::getenv("ORVIK_REWRITE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// RGB, top row first, as a compact PNG (the goldens live in the repository).
bool WriteGolden(const fs::path& path, const Screenshot& shot)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < shot.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&shot.rgb[size_t(y) * shot.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// How many pixels of the page differ from the golden by more than the tolerance in a channel; -1
// when the sizes differ.
long PixelsBeyond(const Screenshot& page, const Screenshot& golden)
{
    if (page.width != golden.width || page.height != golden.height)
        return -1;
    long beyond = 0;
    for (size_t i = 0; i < page.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(page.rgb[i + c]) - int(golden.rgb[i + c])) > kChannelTolerance)
            {
                ++beyond;
                break;
            }
    return beyond;
}

// Every page of the run against its golden, as one table: the failure names each page that moved
// and its count of pixels beyond the tolerance, pages without a golden and goldens without a page.
// `isMine` says which goldens belong to this screen.
void ExpectPagesMatchGoldens(const SheetRun& run, bool (*isMine)(const std::string&))
{
    ASSERT_TRUE(run.finished) << run.log;
    ASSERT_FALSE(run.pages.empty());
    const fs::path folder = GoldenFolder();
    if (Rewriting())
    {
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".png" && isMine(entry.path().stem().string()))
                fs::remove(entry.path());
        for (const std::string& page : run.pages)
            EXPECT_TRUE(WriteGolden(folder / (page + ".png"), run.shots.at(page))) << page;
        return;
    }
    std::ostringstream failures;
    std::set<std::string> seen;
    for (const std::string& page : run.pages)
    {
        seen.insert(page);
        const Screenshot& shot = run.shots.at(page);
        Screenshot golden;
        if (!ReadScreenshot((folder / (page + ".png")).string(), golden))
        {
            failures << "  " << page << ": no golden\n";
            continue;
        }
        const long beyond = PixelsBeyond(shot, golden);
        if (beyond < 0)
            failures << "  " << page << ": " << shot.width << " x " << shot.height << ", its golden " << golden.width
                     << " x " << golden.height << "\n";
        else if (double(beyond) > kMostPixelsBeyond * shot.width * shot.height)
            failures << "  " << page << ": " << beyond << " pixels beyond\n";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".png" && isMine(name) && seen.count(name) == 0)
            failures << "  " << name << ": a golden the run did not capture\n";
    }
    EXPECT_EQ("", failures.str()) << "pages that differ from their goldens (ORVIK_REWRITE_GOLDEN=1 rewrites them "
                                     "after a look at the sheet):\n"
                                  << failures.str();
}

bool IsInterfacePage(const std::string& name)
{
    return name.rfind("atlas-", 0) == 0 || name.rfind("pictures-", 0) == 0 || name.rfind("skin-", 0) == 0;
}
bool IsScenePage(const std::string& name)
{
    return !IsInterfacePage(name);
}

// The probe lines of a page: "ContactSheet: probe <page> <words...>", split into words.
std::vector<std::vector<std::string>> Probes(const SheetRun& run, const std::string& page)
{
    std::vector<std::vector<std::string>> probes;
    for (const std::string& line : LinesStartingWith(run.log, "ContactSheet: probe " + page + " "))
    {
        std::istringstream words(line.substr(std::string("ContactSheet: probe ").size() + page.size() + 1));
        std::vector<std::string> probe;
        for (std::string word; words >> word;)
            probe.push_back(word);
        probes.push_back(probe);
    }
    return probes;
}

const uint8_t* Pixel(const Screenshot& shot, double x, double y)
{
    const int px = std::clamp(int(std::lround(x)), 0, shot.width - 1);
    const int py = std::clamp(int(std::lround(y)), 0, shot.height - 1);
    return &shot.rgb[(size_t(py) * shot.width + px) * 3];
}

double Hue(const uint8_t* rgb)
{
    const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high - low < 1e-6)
        return -1.0;
    double hue = high == r   ? (g - b) / (high - low)
                 : high == g ? 2.0 + (b - r) / (high - low)
                             : 4.0 + (r - g) / (high - low);
    hue /= 6.0;
    return hue < 0.0 ? hue + 1.0 : hue;
}

double HueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 1.0 - d);
}

nlohmann::json ReadContent(const std::string& relative)
{
    return nlohmann::json::parse(ReadText((fs::path(ORVIK_SOURCE_DIR) / "content" / relative).string()), nullptr,
                                 false);
}

// A probe's column, or -1.
int Column(const std::vector<std::string>& probe)
{
    return probe.size() > 1 && probe[0] == "column" ? std::atoi(probe[1].c_str()) : -1;
}

// The word after `key` in a probe, as a number.
double After(const std::vector<std::string>& probe, const std::string& key, int offset = 1)
{
    const auto at = std::find(probe.begin(), probe.end(), key);
    EXPECT_TRUE(at != probe.end() && at + offset < probe.end()) << "no " << key;
    return at != probe.end() && at + offset < probe.end() ? std::atof((at + offset)->c_str()) : 0.0;
}
std::string WordAfter(const std::vector<std::string>& probe, const std::string& key)
{
    const auto at = std::find(probe.begin(), probe.end(), key);
    return at != probe.end() && at + 1 < probe.end() ? *(at + 1) : std::string();
}

TEST(ContactSheetTest, ScenePagesMatchTheirGoldens)
{
    ExpectPagesMatchGoldens(RunSheet("320x480"), &IsScenePage);
}

TEST(ContactSheetTest, InterfacePagesMatchTheirGoldens)
{
    ExpectPagesMatchGoldens(RunSheet("768x1024"), &IsInterfacePage);
}

// The probes run on both devices: ES 1.1's pages differ from ES 2.0's by rounding, so they have no
// goldens of their own.
class ContactSheetProbeTest : public testing::TestWithParam<const char*>
{
};
INSTANTIATE_TEST_SUITE_P(Devices, ContactSheetProbeTest, testing::Values("es2", "es1"));

// Each athlete's vest, at its column's chest, has its content's hue, front and side.
TEST_P(ContactSheetProbeTest, AthletesPagesShowEachVestHueInItsColumn)
{
    const SheetRun& run = RunSheet("320x480", GetParam());
    ASSERT_TRUE(run.finished) << run.log;
    const nlohmann::json athletes = ReadContent("assets/Athletes.json");
    std::map<int, double> hues;
    for (const nlohmann::json& object : athletes["objects"])
        if (object.value("expand", "") == "Athlete")
            hues[std::atoi(object["name"].get<std::string>().substr(7).c_str())] = object["arguments"]["vestHue"];
    ASSERT_EQ(5u, hues.size());
    for (const char* page : {"athletes-front", "athletes-side"})
    {
        const Screenshot& shot = run.shots.at(page);
        const auto probes = Probes(run, page);
        ASSERT_EQ(5u, probes.size()) << page;
        for (const auto& probe : probes)
        {
            const int column = Column(probe);
            const double x = After(probe, "chest"), y = After(probe, "chest", 2);
            EXPECT_EQ(column, int(x * 5 / shot.width)) << page << ": athlete " << column << " outside its column";
            const double hue = Hue(Pixel(shot, x, y));
            EXPECT_LT(HueDistance(hue, hues[column]), 0.06)
                << page << ": athlete " << column << " shows hue " << hue << ", its vest " << hues[column];
        }
    }
}

// The run cycle leads with one foot a quarter in and with the other three quarters in; in the
// hurdle stride both feet are above the hurdle's line half-way.
TEST_P(ContactSheetProbeTest, ClipRowsShowTheirMotion)
{
    const SheetRun& run = RunSheet("320x480", GetParam());
    ASSERT_TRUE(run.finished) << run.log;
    for (const char* page : {"clips-RunnerSource-Run", "clips-LongJumpSource-Run"})
    {
        std::map<int, std::string> lead;
        for (const auto& probe : Probes(run, page))
            lead[Column(probe)] = WordAfter(probe, "lead");
        ASSERT_EQ(5u, lead.size()) << page;
        EXPECT_NE(lead[1], lead[3]) << page << ": the same foot leads at 0.25 and 0.75";
    }
    const auto stride = Probes(run, "clips-HurdlesSource-HU_Stride");
    ASSERT_EQ(5u, stride.size());
    for (const auto& probe : stride)
    {
        if (Column(probe) != 2)
            continue;
        const double hurdle = After(probe, "hurdle");
        EXPECT_LT(After(probe, "rows"), hurdle) << "the left foot is below the hurdle's line at 0.5";
        EXPECT_LT(After(probe, "rows", 2), hurdle) << "the right foot is below the hurdle's line at 0.5";
    }
}

// Stage pages: sky in the top rows, white at the lane lines' projected points and track, not
// white, at the lanes' centres between them (most of them: an athlete or the interface may stand in
// front of a few), so a missing line and a page washed out white both fail.
TEST_P(ContactSheetProbeTest, StagePagesShowSkyAndLaneLines)
{
    const SheetRun& run = RunSheet("320x480", GetParam());
    ASSERT_TRUE(run.finished) << run.log;
    const auto white = [](const uint8_t* p) { return p[0] > 190 && p[1] > 190 && p[2] > 190; };
    int stages = 0;
    for (const std::string& page : run.pages)
    {
        if (page.rfind("stage-", 0) != 0)
            continue;
        const Screenshot& shot = run.shots.at(page);
        int sky = 0;
        for (int x = 0; x < shot.width; x += 8)
        {
            const uint8_t* p = Pixel(shot, x, 2);
            sky += p[2] > p[0] && p[2] > 120;
        }
        EXPECT_GT(sky * 8, shot.width / 2) << page << ": no sky in the top rows";
        int lines = 0, onLine = 0, centres = 0, inLane = 0;
        for (const auto& probe : Probes(run, page))
        {
            const std::string kind = probe.empty() ? std::string() : probe[0];
            const double x = After(probe, kind), y = After(probe, kind, 2);
            if (kind == "lane")
            {
                // Within 2 pixels: the line's edge rounds either way.
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = white(Pixel(shot, x + dx, y + dy));
                ++lines;
                onLine += found;
            }
            else if (kind == "centre")
            {
                ++centres;
                inLane += !white(Pixel(shot, x, y));
            }
        }
        if (lines == 0)
            continue;
        ++stages;
        EXPECT_GE(onLine * 3, lines * 2) << page << ": " << onLine << " of " << lines << " lane-line points are white";
        EXPECT_GE(inLane * 3, centres * 2)
            << page << ": " << centres - inLane << " of " << centres << " lane centres are white";
    }
    EXPECT_GT(stages, 0) << "no stage page has lane lines in view";
}

// The HUD atlas page outlines each cell of the atlas's content at its rectangle.
TEST_P(ContactSheetProbeTest, AtlasPageOutlinesEachCell)
{
    const SheetRun& run = RunSheet("768x1024", GetParam());
    ASSERT_TRUE(run.finished) << run.log;
    const Screenshot& shot = run.shots.at("atlas-HudAtlas");
    const auto probes = Probes(run, "atlas-HudAtlas");
    ASSERT_EQ(1u, probes.size());
    const double left = After(probes[0], "area"), top = After(probes[0], "area", 2), scale = After(probes[0], "scale");
    const nlohmann::json atlases = ReadContent("assets/Atlases.json");
    int cells = 0;
    for (const nlohmann::json& object : atlases["objects"])
    {
        if (object.value("name", "") != "HudAtlas")
            continue;
        for (const nlohmann::json& cell : object["arguments"]["cells"])
        {
            ++cells;
            const double x = cell["rect"][0], y = cell["rect"][1], w = cell["rect"][2], h = cell["rect"][3];
            // The outline runs one pixel outside the scaled rectangle: probe the middle of its
            // bottom edge and the foot of its right edge (the top left carries the cell's number).
            auto magenta = [&](double px, double py)
            {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const uint8_t* p = Pixel(shot, px + dx, py + dy);
                        if (p[0] > 230 && p[1] < 30 && p[2] > 230)
                            return true;
                    }
                return false;
            };
            const std::string name = cell["name"];
            EXPECT_TRUE(magenta(left + (x + w / 2) * scale, top + (y + h) * scale)) << name << ": bottom edge";
            EXPECT_TRUE(magenta(left + (x + w) * scale, top + (y + h) * scale - 2.0)) << name << ": right edge";
        }
    }
    EXPECT_GT(cells, 0);
}
} // namespace

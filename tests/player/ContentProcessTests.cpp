// The game's content in the whole player: the staged test level (the stadium kit laid out, athlete
// 0 running on the spot in lane 3) rendered headless at the phone's portrait size. The athlete's
// red vest sits in the middle third of the picture, and the white lane lines run through the
// bottom third.
#include "tests/TestPaths.h"
#include "tests/player/PlayerProcessSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// Athlete 0's vest: a saturated red, which neither the track's red-brown (green at about 0.37 of
// red, whatever the light) nor the skin reaches.
bool IsVestRed(const uint8_t* p)
{
    return p[0] > 110 && p[1] < p[0] / 5 && p[2] < p[0] / 5;
}

bool IsWhite(const uint8_t* p)
{
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
}
} // namespace

TEST(ContentProcess, AthleteZeroRunsInTheMiddleThirdBetweenWhiteLaneLines)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvik-content-" + std::to_string(getpid()) + ".png")).string();
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_CONTENT_DATA_DIR, "--surface", "768x1024", "--frames", "30",
                   "--unpaced", "--fixed-frame-time", "0.0333333", "--screenshot", path});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
    std::filesystem::remove(path);
    ASSERT_EQ(768, shot.width);
    ASSERT_EQ(1024, shot.height);

    int vestInMiddle = 0, vestElsewhere = 0, whiteInBottom = 0;
    for (int y = 0; y < shot.height; ++y)
    {
        const int third = y * 3 / shot.height;
        for (int x = 0; x < shot.width; ++x)
        {
            const uint8_t* p = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
            if (IsVestRed(p))
                ++(third == 1 ? vestInMiddle : vestElsewhere);
            if (third == 2 && IsWhite(p))
                ++whiteInBottom;
        }
    }
    // The vest covers about two thousand pixels at this distance; the few of that red elsewhere
    // are the crowd's red shirts in the stands.
    EXPECT_GT(vestInMiddle, 1000) << vestElsewhere;
    EXPECT_LT(vestElsewhere, vestInMiddle / 4);
    EXPECT_GT(whiteInBottom, 2000);
}

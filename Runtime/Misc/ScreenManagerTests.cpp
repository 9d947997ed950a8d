/*
 * Checks the phone screen manager's orientation, resolution, surface size and autorotation rules,
 * together with the preferences it stores. Each test drives its own ScreenManagerIPhone rather
 * than the process-wide one, starting in portrait on the default 320 x 480 screen. Calls go
 * through the public interface, and results are read back from the getters, from PlayerPrefs or
 * from captured log output. Resolution requests take the deferred path, SetResolution followed by
 * Update, while orientation changes act at once.
 */
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// The keys are spelled out again here, so renaming one in the manager alone makes these tests
// fail.
const char* const kWidthKey = "Screenmanager Resolution Width";
const char* const kHeightKey = "Screenmanager Resolution Height";
const char* const kFullScreenKey = "Screenmanager Is Fullscreen mode";

class ScreenManagerTest : public testing::Test
{
protected:
    // Declared before m_Screen, so it is constructed first and destroyed after the manager that
    // writes preferences.
    ScopedPlayerPrefsStore m_Prefs;
    ScreenManagerIPhone m_Screen;
};

TEST_F(ScreenManagerTest, OrientationSwapsWidthAndHeightAndStoresThem)
{
    ASSERT_EQ(kPortrait, m_Screen.GetScreenOrientation());
    EXPECT_EQ(320, m_Screen.GetWidth());
    EXPECT_EQ(480, m_Screen.GetHeight());

    m_Screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(kLandscapeLeft, m_Screen.GetScreenOrientation());
    EXPECT_EQ(480, m_Screen.GetWidth());
    EXPECT_EQ(320, m_Screen.GetHeight());
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(480, PlayerPrefs::GetInt(kWidthKey, -1));
    EXPECT_EQ(320, PlayerPrefs::GetInt(kHeightKey, -1));
    // SetScreenOrientation passes true for full screen, but the stored value comes from
    // IsFullScreen, which is still false.
    EXPECT_EQ(0, PlayerPrefs::GetInt(kFullScreenKey, -1));

    m_Screen.SetScreenOrientation(kPortraitUpsideDown);
    EXPECT_EQ(320, m_Screen.GetWidth());
    EXPECT_EQ(480, m_Screen.GetHeight());
    EXPECT_EQ(320, PlayerPrefs::GetInt(kWidthKey, -1));
    EXPECT_EQ(480, PlayerPrefs::GetInt(kHeightKey, -1));
}

TEST_F(ScreenManagerTest, InvalidAndUnchangedOrientationsAreIgnored)
{
    // The values 5 and -1 lie just outside the valid range 0 to 4, 100 lies far outside it, and
    // kPortrait is already current.
    for (int orientation : {5, 100, -1, static_cast<int>(kPortrait)})
    {
        m_Screen.SetScreenOrientation(orientation);
        EXPECT_EQ(kPortrait, m_Screen.GetScreenOrientation()) << orientation;
    }
    // A missing key shows that the early return came before SetResolutionImmediate, which would
    // have stored the width.
    EXPECT_FALSE(PlayerPrefs::HasKey(kWidthKey));
    EXPECT_EQ(320, m_Screen.GetWidth());
}

TEST_F(ScreenManagerTest, ResolutionRequestsTurnTheScreenAtTheNextUpdate)
{
    struct Case
    {
        int orientation;
        int width, height;
        int expected;
    };
    // The first three rows use the surface's own sides and compare widths; the other four use
    // foreign sizes and take the shape branch.
    const Case cases[] = {
        {kPortrait, 480, 320, kLandscapeLeft},        // the surface turned: wider than now
        {kLandscapeRight, 320, 480, kPortrait},       // narrower than now
        {kLandscapeRight, 480, 320, kLandscapeRight}, // as wide as now
        {kPortraitUpsideDown, 100, 200, kPortrait},   // other sizes go by their shape
        {kLandscapeRight, 200, 100, kLandscapeLeft},
        {kPortrait, 200, 100, kPortrait},             // wide, but only landscape right moves
        {kLandscapeRight, 100, 200, kLandscapeRight}, // high, but only upside down moves
    };
    for (const Case& c : cases)
    {
        // The manager is shared by all rows, so each one first sets its own starting orientation.
        m_Screen.SetScreenOrientation(c.orientation);
        m_Screen.SetResolution(c.width, c.height, false, 30);
        EXPECT_EQ(c.orientation, m_Screen.GetScreenOrientation()) << "before the update";
        m_Screen.Update();
        EXPECT_EQ(c.expected, m_Screen.GetScreenOrientation())
            << c.width << " x " << c.height << " from " << c.orientation;
        // The stored size must follow the final orientation even for foreign sizes: 100 x 200 from
        // upside down stores 320 x 480.
        EXPECT_EQ(m_Screen.GetWidth(), PlayerPrefs::GetInt(kWidthKey, -1));
        EXPECT_EQ(m_Screen.GetHeight(), PlayerPrefs::GetInt(kHeightKey, -1));
        // The request is used once.
        m_Screen.SetScreenOrientation(c.orientation);
        // In the first row the screen is back in portrait here; a 480 x 320 request still pending
        // would turn it to landscape left again.
        m_Screen.Update();
        EXPECT_EQ(c.orientation, m_Screen.GetScreenOrientation());
    }
}

TEST_F(ScreenManagerTest, CurrentResolutionIsPortraitWhateverTheOrientation)
{
    for (int orientation : {kPortrait, kLandscapeLeft, kLandscapeRight, kPortraitUpsideDown})
    {
        m_Screen.SetScreenOrientation(orientation);
        const Resolution resolution = m_Screen.GetCurrentResolution();
        EXPECT_EQ(320, resolution.m_Width);
        EXPECT_EQ(480, resolution.m_Height);
        EXPECT_EQ(60, resolution.m_RefreshRate);
    }
    // The phone class does not override GetResolutions, so the base class's empty list comes back.
    EXPECT_TRUE(m_Screen.GetResolutions().empty());
}

TEST_F(ScreenManagerTest, SurfaceSizeSetsTheSides)
{
    // The screen is in portrait, so the shorter side, 640, is the width although the surface is
    // given as wide.
    m_Screen.SetScreenSizeFromSurface(1136, 640);
    EXPECT_EQ(640, m_Screen.GetWidth());
    EXPECT_EQ(1136, m_Screen.GetHeight());
    m_Screen.SetScreenSizeFromSurface(640, 1136);
    m_Screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(1136, m_Screen.GetWidth());
    EXPECT_EQ(640, m_Screen.GetHeight());

    LogCapture log;
    // One bad side refuses the whole size: neither the 640 here nor the 800 below is taken over,
    // and each call logs one error.
    m_Screen.SetScreenSizeFromSurface(0, 640);
    m_Screen.SetScreenSizeFromSurface(800, -1);
    EXPECT_EQ(2u, log.Take().size());
    EXPECT_EQ(1136, m_Screen.GetWidth());
    EXPECT_EQ(640, m_Screen.GetHeight());
}

TEST_F(ScreenManagerTest, AutorotationFlagsAreSingleBits)
{
    EXPECT_EQ(15, m_Screen.GetAutorotationMask());
    m_Screen.SetAutorotationFlag(kAutorotateToPortrait, false);
    EXPECT_EQ(14, m_Screen.GetAutorotationMask());
    // Clearing 8 from 14 leaves 6, and setting 1 again gives 7.
    m_Screen.SetAutorotationFlag(kAutorotateToLandscapeRight, false);
    m_Screen.SetAutorotationFlag(kAutorotateToPortrait, true);
    EXPECT_EQ(7, m_Screen.GetAutorotationMask());
}
} // namespace

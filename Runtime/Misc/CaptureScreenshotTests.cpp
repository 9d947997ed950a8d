// Screenshot requests: names that would leave the documents folder, and a capture without a
// surface to read. Captures of real pixels are tested with the GL surface.
#include "Runtime/Misc/CaptureScreenshot.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

TEST(CaptureScreenshot, ScriptNamesThatLeaveTheDocumentsFolderAreRefusedWithOneError)
{
    LogCapture log;
    for (const char* name : {"/etc/shot.png", "../shot.png", "a/../../shot.png", "shots/..", ""})
    {
        CaptureScreenshot(name);
        EXPECT_FALSE(IsScreenshotPending()) << name;
        EXPECT_EQ(1u, log.Take().size()) << name;
    }
    for (const char* name : {"shot.png", "..shot.png", "shots/a..b.png"})
    {
        CaptureScreenshot(name);
        EXPECT_TRUE(IsScreenshotPending()) << name;
        EXPECT_TRUE(log.Take().empty()) << name;
        SetScreenshotSurfaceReader(nullptr);
        CaptureScreenshotAtEndOfFrame(); // no surface: logged, nothing written
        EXPECT_EQ((std::vector<std::string>{"Failed to capture screen shot"}), log.Take());
        EXPECT_FALSE(IsScreenshotPending());
    }
}

// Device generation from the hardware model string, and the operating-system line.
#include "Runtime/Misc/iPhoneSettings.h"

#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

// Drives the device answers through the test reset, which clears the shared cache and sets a model
// string. Since that cache outlives a test, those that set a model finish by resetting with an
// empty string, which brings back the real machine.
TEST(iPhoneSettings, TheNineModelsMapToTheirGenerations)
{
    const char* const kModels[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPod1,1",
                                   "iPod2,1",   "iPod3,1",   "iPod4,1",   "iPad1,1"};
    // Paired with the models by index: kModels[3], "iPhone3,1", expects 8.
    const int kGenerations[] = {1, 2, 3, 8, 4, 5, 6, 9, 7};
    for (int i = 0; i < 9; ++i)
    {
        iPhoneSettings::ResetForTests(kModels[i]);
        EXPECT_EQ(kGenerations[i], iPhoneSettings::GetGeneration()) << kModels[i];
    }
    EXPECT_EQ(0, iPhoneSettings::GetGenerationForMachine("iphone1,1")); // case-sensitive
    iPhoneSettings::ResetForTests("");
}

TEST(iPhoneSettings, AnUnknownModelIsGenerationZeroAndPrintedOnce)
{
    ConsoleCapture console;
    iPhoneSettings::ResetForTests("x86_64");
    EXPECT_EQ(0, iPhoneSettings::GetGeneration());
    // The second call must answer from the cache; a second lookup would print another line and
    // fail the comparison below.
    EXPECT_EQ(0, iPhoneSettings::GetGeneration());
    EXPECT_EQ((std::vector<std::string>{"UNRECOGNIZED device generation: x86_64\n"}), console.Take());
    iPhoneSettings::ResetForTests("");
}

TEST(iPhoneSettings, TheOperatingSystemIsNameAndVersionWithOneSpace)
{
    EXPECT_EQ(iPhoneSettings::GetSystemName() + " " + iPhoneSettings::GetSystemVersion(), GetOperatingSystem());
    EXPECT_FALSE(iPhoneSettings::GetSystemName().empty());
}

// DeviceUtilities on Linux: there is no vibration motor, so a vibration is one console line;
// movies go to the movie stand-in.
#include "Runtime/Misc/DeviceUtilities.h"

#include "PlatformDependent/Linux/MoviePlayerContext.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
struct MovieControl
{
    int m_MovieControlMode; // the platform player's control value
    bool m_CancelOnTouch;
};
// By script control mode: platform controls, a minimal bar, none with cancel on touch, none.
const MovieControl kMovieControls[] = {{0, false}, {1, false}, {2, true}, {2, false}};
const int kMovieModeCount = 4;
const int kDefaultScalingMode = 1;
} // namespace

void Vibrate()
{
    ConsolePrintf("-> vibrate()\n");
}

void PlayFullScreenMovie(const std::string& pathOrURL, ColorRGBA32 background, int controlMode, int scalingMode,
                         bool isURL)
{
    MoviePlayerContext& context = GetMoviePlayerContext();
    if (context.IsPlaying() || pathOrURL.empty())
        return;

    std::string address = pathOrURL;
    if (!isURL)
    {
        // The data folder stands for the phone's "Data" folder and its parent for the bundle.
        const std::string& dataFolder = GetBaseDirectory();
        if (pathOrURL[0] == '/')
            address = JoinPath(ParentPath(dataFolder), pathOrURL.substr(1));
        else
            address = JoinPath(JoinPath(dataFolder, "Raw"), pathOrURL);
    }
    // Modes past the tables would read beyond them: they play as the defaults.
    const MovieControl& control = kMovieControls[controlMode >= 0 && controlMode < kMovieModeCount ? controlMode : 0];
    if (scalingMode < 0 || scalingMode >= kMovieModeCount)
        scalingMode = kDefaultScalingMode;
    context.InitAndPlay(address, isURL, background, control.m_MovieControlMode, scalingMode, control.m_CancelOnTouch);
}

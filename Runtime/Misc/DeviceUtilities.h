// DeviceUtilities: the platform's device services behind the script API's utilities: a short
// vibration and full-screen movies. The platform layer implements them.
//
// While a movie plays the player is paused (pause state 2) and no other movie can start; it
// resumes when the movie ends, is cancelled or cannot be loaded.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Color.h"

#include <string>

void Vibrate();

// Plays a movie over the whole screen: a file ("x" is the data folder's "Raw/x", "/x" is "x" in
// the folder that holds the data folder) or a URL. Control modes 0 to 3: platform controls, a
// minimal bar, none and cancel on touch, none; scaling modes 0 to 3 as the platform numbers them.
// Modes outside 0 to 3 play with control mode 0 and scaling mode 1. Ignored while a movie plays
// and for an empty string.
void PlayFullScreenMovie(const std::string& pathOrURL, ColorRGBA32 background, int controlMode, int scalingMode,
                         bool isURL);

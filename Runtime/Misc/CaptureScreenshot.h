// CaptureScreenshot: a screenshot requested during a frame is taken at the end of that frame
// (after rendering) and written as a PNG file. The image is the screen as the player sees it:
// the screen manager's width and height for the current orientation, turned upright from the
// portrait window surface. The platform's surface reader supplies the pixels; until a graphics
// device reads back for itself, the window surface is read directly.
//
// Threads: main thread only. The file is written synchronously.
#pragma once

#include <string>

// Reads the surface rectangle as RGBA8 rows, bottom row first; false when it cannot.
typedef bool (*ScreenshotSurfaceReader)(int x, int y, int width, int height, unsigned char* rgba);
void SetScreenshotSurfaceReader(ScreenshotSurfaceReader reader);

// Requests a capture into `path` (absolute, or relative to the working directory) at the end of
// the frame; a second request in the same frame replaces the first.
void RequestScreenshot(const std::string& path);
// A script's request: a file name inside the documents folder. Names that would leave it (a
// leading "/" or a ".." part) are refused with one error.
void CaptureScreenshot(const std::string& fileName);
bool IsScreenshotPending();
// True when the last capture taken could not be read or written (its error logged).
bool DidLastScreenshotFail();
// Player loop, after rendering: takes the pending capture, if any.
void CaptureScreenshotAtEndOfFrame();

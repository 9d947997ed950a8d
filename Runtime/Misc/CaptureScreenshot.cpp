// CaptureScreenshot: pending request, read-back, upright turn and PNG file.
#include "Runtime/Misc/CaptureScreenshot.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Misc/PreferenceStore.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <vector>

namespace
{
// Saves the screen as a PNG in two steps. A request only stores a path;
// CaptureScreenshotAtEndOfFrame later reads the whole surface through the installed reader, turns
// it upright pixel by pixel and writes the file. There is one pending slot, so a second request
// before the capture replaces the first. This state has no lock.
ScreenshotSurfaceReader s_Reader = nullptr;
std::string s_PendingPath;
bool s_Pending = false;
bool s_LastFailed = false;

// The surface pixel (origin bottom left, portrait surfaceWidth x surfaceHeight) shown at screen
// pixel (x, y) in the orientation; the same turns as the touch mapping's.
void ScreenToSurfacePixel(int orientation, int x, int y, int surfaceWidth, int surfaceHeight, int& px, int& py)
{
    switch (orientation)
    {
    case kPortraitUpsideDown:
        px = surfaceWidth - 1 - x, py = surfaceHeight - 1 - y;
        break;
    // With a 640x960 surface, screen pixel (0, 0) maps to (0, 959) and (959, 639) to (639, 0).
    case kLandscapeLeft:
        px = y, py = surfaceHeight - 1 - x;
        break;
    case kLandscapeRight:
        px = surfaceWidth - 1 - y, py = x;
        break;
    default:
        px = x, py = y;
        break;
    }
}

std::string GetDocumentsFolder()
{
    return ParentPath(GetPlatformPreferenceStorePath());
}
} // namespace

void SetScreenshotSurfaceReader(ScreenshotSurfaceReader reader)
{
    s_Reader = reader;
}

void RequestScreenshot(const std::string& path)
{
    // The path is taken as given; only CaptureScreenshot checks that a name stays inside the
    // documents folder.
    s_PendingPath = path;
    s_Pending = true;
}

void CaptureScreenshot(const std::string& fileName)
{
    bool leaves = fileName.empty() || fileName[0] == '/';
    size_t start = 0;
    // Compares whole components: "a/../b" is refused, while "a..b" passes.
    while (!leaves && start <= fileName.size())
    {
        size_t end = fileName.find('/', start);
        if (end == std::string::npos)
            end = fileName.size();
        leaves = fileName.compare(start, end - start, "..") == 0 && end - start == 2;
        start = end + 1;
    }
    if (leaves)
    {
        ErrorString("CaptureScreenshot: the file name '" + fileName + "' must stay inside the documents folder");
        return;
    }
    RequestScreenshot(JoinPath(GetDocumentsFolder(), fileName));
}

bool IsScreenshotPending()
{
    return s_Pending;
}

bool DidLastScreenshotFail()
{
    // While a new request is pending this still tells of the previous capture; it is false before
    // the first one.
    return s_LastFailed;
}

void CaptureScreenshotAtEndOfFrame()
{
    if (!s_Pending)
        return;
    const std::string path = s_PendingPath;
    // Cleared before the work, so a failed capture is not repeated every frame.
    s_Pending = false;
    s_PendingPath.clear();
    // Assumes failure, so each early return below reports it; only a stored file resets it.
    s_LastFailed = true;

    const ScreenManager& screen = GetScreenManager();
    const int width = screen.GetWidth();
    const int height = screen.GetHeight();
    // The window surface is portrait whatever the orientation; a landscape screen rectangle is
    // read from it turned, never past its edge.
    const int surfaceWidth = std::min(width, height);
    const int surfaceHeight = std::max(width, height);
    std::vector<unsigned char> surface(static_cast<size_t>(surfaceWidth) * surfaceHeight * 4);
    if (width <= 0 || height <= 0 || !s_Reader || !s_Reader(0, 0, surfaceWidth, surfaceHeight, surface.data()))
    {
        LogAtSite(kLogSiteScreenshotCaptureFailed, "Failed to capture screen shot", kLogModeError);
        return;
    }

    Image image(width, height, kTexFormatRGBA32);
    const int orientation = screen.GetScreenOrientation();
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int px, py;
            ScreenToSurfacePixel(orientation, x, y, surfaceWidth, surfaceHeight, px, py);
            // Four bytes per pixel, rows of surfaceWidth: pixel (639, 0) of a 640-wide surface
            // starts at byte 2556.
            const unsigned char* in = &surface[(static_cast<size_t>(py) * surfaceWidth + px) * 4];
            std::copy(in, in + 4, out);
            out += 4;
        }
    }
    // Alpha is dropped only now, because the copy loop moves four bytes per pixel.
    image.Reformat(width, height, kTexFormatRGB24);
    if (!EncodeImageToPNGFile(image, path))
    {
        LogAtSite(kLogSiteScreenshotStoreFailed, "Failed to store screen shot", kLogModeError);
        return;
    }
    s_LastFailed = false;
}

// ScreenManagerIPhone and the process's screen manager. Main thread only.
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kDefaultLongSide = 480;
const int kDefaultShortSide = 320;
const int kRefreshRate = 60;
} // namespace

// The base constructor has already chosen portrait, so a new manager reports 320 x 480.
ScreenManagerIPhone::ScreenManagerIPhone() : m_LongSide(kDefaultLongSide), m_ShortSide(kDefaultShortSide) {}

bool ScreenManagerIPhone::IsPortrait() const
{
    return m_ScreenOrientation == kPortrait || m_ScreenOrientation == kPortraitUpsideDown;
}

int ScreenManagerIPhone::GetWidth() const
{
    return IsPortrait() ? m_ShortSide : m_LongSide;
}

int ScreenManagerIPhone::GetHeight() const
{
    return IsPortrait() ? m_LongSide : m_ShortSide;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return Resolution{m_ShortSide, m_LongSide, kRefreshRate};
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    // kOrientationUnknown passes this check. IsPortrait is false for it, so the long side then
    // becomes the width.
    if (orientation < kOrientationUnknown || orientation > kLandscapeRight || orientation == m_ScreenOrientation)
        return;
    // The orientation must change before the getters below run. The width passed on then equals
    // the current width, so SetResolutionImmediate turns nothing further and just notifies and
    // stores.
    m_ScreenOrientation = orientation;
    // Re-applying the size moves the stored preferences to the new orientation.
    SetResolutionImmediate(GetWidth(), GetHeight(), true, kRefreshRate);
}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate)
{
    const bool widthIsASide = width == m_LongSide || width == m_ShortSide;
    const bool heightIsASide = height == m_LongSide || height == m_ShortSide;
    if (widthIsASide && heightIsASide)
    {
        // Width alone decides the turn. In portrait, 480 x 320 gives 480 > 320 and turns to
        // landscape left; in landscape right, 480 equals the current width and the orientation
        // stays.
        if (width > GetWidth())
            m_ScreenOrientation = kLandscapeLeft;
        else if (width < GetWidth())
            m_ScreenOrientation = kPortrait;
    }
    else
    {
        // The requested numbers are not kept: 200 x 100 in landscape right only changes the
        // orientation, and the size stays 480 x 320.
        if (width > height && m_ScreenOrientation == kLandscapeRight)
            m_ScreenOrientation = kLandscapeLeft;
        if (width < height && m_ScreenOrientation == kPortraitUpsideDown)
            m_ScreenOrientation = kPortrait;
    }

    // The getters are read after any turn, so the listener and the preferences receive the
    // resulting size, not the requested one.
    NotifyWindowSizeListener(GetWidth(), GetHeight());
    PlayerPrefs::SetInt("Screenmanager Resolution Width", GetWidth());
    PlayerPrefs::SetInt("Screenmanager Resolution Height", GetHeight());
    PlayerPrefs::SetInt("Screenmanager Is Fullscreen mode", IsFullScreen() ? 1 : 0);
    return true;
}

void ScreenManagerIPhone::SetScreenSizeFromSurface(int width, int height)
{
    if (width < 1 || height < 1)
    {
        ErrorString("Screen: refusing a display surface of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels");
        return;
    }
    // The orientation is untouched, and neither listener nor preferences are updated here; that
    // happens at the next SetResolutionImmediate.
    m_LongSide = width > height ? width : height;
    m_ShortSide = width > height ? height : width;
}

namespace
{
// The process-wide screen manager hands its orientation to the graphics devices while it lives.
struct ProcessScreenManager
{
    ProcessScreenManager()
    {
        // The lambda must not run before this constructor returns, because it calls
        // GetScreenManager, whose static is still being initialised at this point.
        SetScreenOrientationSource([] { return GetScreenManager().GetScreenOrientation(); });
    }
    // A destructor's body runs before its members are destroyed, so the source is detached while
    // m_Manager still exists.
    ~ProcessScreenManager() { SetScreenOrientationSource(nullptr); }
    ScreenManagerIPhone m_Manager;
};
} // namespace

ScreenManager& GetScreenManager()
{
    static ProcessScreenManager s_ScreenManager;
    return s_ScreenManager.m_Manager;
}

// ScreenManager: pending requests and the cursor switches. Main thread only.
#include "Runtime/Misc/ScreenManager.h"

// The value -1 marks an empty request slot, so the first Update applies nothing. All four
// autorotation bits start set: 1 | 2 | 4 | 8 = 15.
ScreenManager::ScreenManager()
    : m_ScreenOrientation(kPortrait), m_PendingWidth(-1), m_PendingHeight(-1), m_PendingFullScreen(false),
      m_PendingFullScreenSwitch(-1), m_PendingRefreshRate(-1), m_AllowCursorLock(true), m_CursorInsideWindow(false),
      m_FullScreen(false), m_Width(0), m_Height(0),
      m_AutorotationMask(kAutorotateToPortrait | kAutorotateToPortraitUpsideDown | kAutorotateToLandscapeLeft |
                         kAutorotateToLandscapeRight)
{
}

void ScreenManager::Update()
{
    // Both sizes must differ from -1, so a request with -1 for either one is not applied.
    if (m_PendingWidth != -1 && m_PendingHeight != -1)
    {
        SetResolutionImmediate(m_PendingWidth, m_PendingHeight, m_PendingFullScreen, m_PendingRefreshRate);
        m_PendingWidth = -1;
        m_PendingHeight = -1;
    }
    // This runs after the resolution request, so the comparison and the size reused in
    // SetIsFullScreen already reflect that request.
    if (m_PendingFullScreenSwitch != -1)
    {
        SetIsFullScreen(m_PendingFullScreenSwitch != 0);
        m_PendingFullScreenSwitch = -1;
    }
}

bool ScreenManager::SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate)
{
    return false;
}

std::vector<Resolution> ScreenManager::GetResolutions() const
{
    return std::vector<Resolution>();
}

Resolution ScreenManager::GetCurrentResolution() const
{
    return Resolution{GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetResolution(int width, int height, bool fullScreen, int refreshRate)
{
    // There is one slot, not a queue: a second call before Update replaces the first.
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullScreen = fullScreen;
    m_PendingRefreshRate = refreshRate;
}

void ScreenManager::SetFullScreen(bool fullScreen)
{
    m_PendingFullScreenSwitch = fullScreen ? 1 : 0;
}

void ScreenManager::SetIsFullScreen(bool fullScreen)
{
    // The virtual getters supply the platform's current size, so only the mode is asked to change.
    if (fullScreen != IsFullScreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // The flag is stored first, so an override of SetShowCursor that reads it sees the new value.
    // In the base class this call does nothing.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::SetAutorotationFlag(int bit, bool on)
{
    // Other bits stay untouched: clearing bit 1 from 15 leaves 14.
    if (on)
        m_AutorotationMask |= bit;
    else
        m_AutorotationMask &= ~bit;
}

namespace
{
WindowSizeListener s_WindowSizeListener = nullptr;
} // namespace

void SetWindowSizeListener(WindowSizeListener listener)
{
    s_WindowSizeListener = listener;
}

void NotifyWindowSizeListener(int width, int height)
{
    // With no listener set, the size is dropped, not kept for a later one.
    if (s_WindowSizeListener)
        s_WindowSizeListener(width, height);
}

// ScreenManager: what the screen looks like to the engine and to scripts: its size in pixels for
// the current orientation, the orientation, full-screen state, resolution requests (applied once
// per frame by Update) and the cursor switches. A process-wide singleton, not an engine object;
// GetScreenManager returns the platform's implementation. Main thread only.
#pragma once

#include <vector>

struct Resolution
{
    int m_Width;
    int m_Height;
    int m_RefreshRate;
};

// Screen orientations.
enum ScreenOrientation
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
};

// Bits of the autorotation mask: the orientations the screen may turn to by itself.
enum AutorotationBit
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager() {}
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Player loop, once per frame: applies the pending resolution, then the pending full-screen
    // request.
    virtual void Update();

    // Changes the resolution now; false when the platform cannot.
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const;
    virtual Resolution GetCurrentResolution() const;

    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool lock) {}

    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual bool IsFullScreen() const { return m_FullScreen; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }

    // Requests, applied by the next Update.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate);
    void SetFullScreen(bool fullScreen);

    // Switches to full screen or a window now, when that changes anything.
    void SetIsFullScreen(bool fullScreen);
    // Stores it and re-applies the cursor visibility.
    void SetCursorInsideWindow(bool inside);
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Stores it; disallowing also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

    void SetAutorotationFlag(int bit, bool on); // an AutorotationBit
    int GetAutorotationMask() const { return m_AutorotationMask; }

protected:
    int m_ScreenOrientation; // a ScreenOrientation

private:
    int m_PendingWidth; // -1: no resolution request
    int m_PendingHeight;
    bool m_PendingFullScreen;      // full-screen flag of the resolution request
    int m_PendingFullScreenSwitch; // -1: none, else 0 or 1
    int m_PendingRefreshRate;      // -1 until requested
    bool m_AllowCursorLock;
    bool m_CursorInsideWindow;
    bool m_FullScreen;
    int m_Width; // the base class's own size; platforms answer from their surface
    int m_Height;
    int m_AutorotationMask; // AutorotationBit set
};

ScreenManager& GetScreenManager(); // made at first use, deleted at exit

// Told the screen's size in pixels whenever a resolution is applied; the render manager (a layer
// above) listens to keep its window rectangle. Null stops it.
typedef void (*WindowSizeListener)(int width, int height);
void SetWindowSizeListener(WindowSizeListener listener);
void NotifyWindowSizeListener(int width, int height);

// ScreenManagerIPhone: the screen manager with a phone's orientation rules on a fixed display
// surface (480 x 320 until the surface reports its size). Portrait orientations show the short
// side as the width; landscape ones the long side. Changes of orientation or resolution store
// the screen's width, height and full-screen state in the user preferences.
// Main thread only.
#pragma once

#include "Runtime/Misc/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone();

    // Keeps the current orientation and follows a request by its shape: a request of the
    // surface's size turns to landscape left when wider than the current width and to portrait
    // when narrower; another size leaves landscape right for landscape left when wider than high
    // and portrait upside down for portrait when higher than wide. Always true.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override;
    // (short side, long side, 60) in every orientation.
    Resolution GetCurrentResolution() const override;

    int GetWidth() const override;
    int GetHeight() const override;
    // Orientations 0 to 4; others and the current one are ignored.
    void SetScreenOrientation(int orientation) override;

    // The display surface's size in pixels, either way round; sizes below 1 are refused with an
    // error. Called when the window or the headless surface is made.
    void SetScreenSizeFromSurface(int width, int height);

private:
    bool IsPortrait() const;

    int m_LongSide;
    int m_ShortSide;
};

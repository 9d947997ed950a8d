// The screen orientations: the screen manager reports them, the devices turn what they draw by
// them, and touches and the keyboard follow them. Values are stored in player settings and passed
// to scripts as they stand.
#pragma once

enum ScreenOrientation
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
};

inline bool IsLandscapeOrientation(int orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

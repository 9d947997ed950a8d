// WindowEvents: the SDL2 window's events between repaints, turned into the shell's terms. The
// left mouse button is one finger; touch-screen fingers are fingers (SDL's mouse copies of them
// are dropped); positions become view points of the surface under the window pixel. Keys arrive
// by their lower-case SDL names, which match the input manager's key names for the common keys.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <string>

class WindowEventHandler
{
public:
    virtual ~WindowEventHandler() {}
    virtual void OnFocus(bool gained) = 0;
    virtual void OnQuit() = 0;
    // finger: 0 for the mouse, 1 + the SDL finger index otherwise. phase: a TouchPhase.
    virtual void OnTouch(int64_t finger, int phase, float viewX, float viewY, double seconds, int taps) = 0;
    virtual void OnKey(const std::string& name, bool down) = 0;
    virtual void OnText(const std::string& text) = 0;
};

// Hands every pending window event to the handler. Nothing without a window.
void PumpWindowEvents(WindowEventHandler& handler);

// WindowEvents: SDL2 event translation.
#include "PlatformDependent/Linux/WindowEvents.h"

#include "PlatformDependent/Linux/GLView.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace
{
// Set by a left press and cleared by its release, so motion is reported only as a drag. It changes
// even when the pixel maps to no view point and the handler hears nothing.
bool s_MouseDown = false;
// SDL finger ids are opaque; fingers get small stable numbers while down.
std::map<SDL_FingerID, int64_t> s_Fingers;
// Starts at 1 because number 0 belongs to the mouse. It only grows, so a finger that lifts and
// returns gets a new number.
int64_t s_NextFinger = 1;

// SDL stamps events in milliseconds, and the handler gets seconds: 2500 becomes 2.5. A pixel that
// maps to no view point produces no touch.
void MouseTouch(WindowEventHandler& handler, int phase, int x, int y, uint32_t timestamp, int taps)
{
    float viewX, viewY;
    if (WindowPixelToViewPoint(x, y, viewX, viewY))
        handler.OnTouch(0, phase, viewX, viewY, timestamp / 1000.0, taps);
}

void FingerTouch(WindowEventHandler& handler, const SDL_TouchFingerEvent& finger, int phase)
{
    int64_t number;
    auto found = s_Fingers.find(finger.fingerId);
    if (found == s_Fingers.end())
    {
        // Only a press may register a finger. A move or lift of an unknown one is dropped instead
        // of inventing a touch that never began.
        if (phase != 0)
            return;
        number = s_NextFinger++;
        s_Fingers[finger.fingerId] = number;
    }
    else
        number = found->second;
    // The entry goes before the position is mapped, so a lift outside the view still frees it;
    // `number` already holds the value to report.
    if (phase == 3)
        s_Fingers.erase(finger.fingerId);
    int width, height;
    GetWindowPixelSize(width, height);
    // SDL gives finger positions as fractions of the window. In a 320-pixel width 0.5 becomes 160,
    // while 1.0 would give 320 and is clamped to the last pixel, 319.
    const int x = std::min(width - 1, std::max(0, static_cast<int>(std::floor(finger.x * width))));
    const int y = std::min(height - 1, std::max(0, static_cast<int>(std::floor(finger.y * height))));
    float viewX, viewY;
    if (WindowPixelToViewPoint(x, y, viewX, viewY))
        handler.OnTouch(number, phase, viewX, viewY, finger.timestamp / 1000.0, 1);
}

std::string LowerCase(const char* text)
{
    std::string result = text ? text : "";
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold in non-ASCII names.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}
} // namespace

void PumpWindowEvents(WindowEventHandler& handler)
{
    if (!HasWindow())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            handler.OnQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                handler.OnFocus(false);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                handler.OnFocus(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !s_MouseDown)
            {
                s_MouseDown = true;
                MouseTouch(handler, 0, event.button.x, event.button.y, event.button.timestamp, event.button.clicks);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && s_MouseDown)
                MouseTouch(handler, 1, event.motion.x, event.motion.y, event.motion.timestamp, 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && s_MouseDown)
            {
                s_MouseDown = false;
                MouseTouch(handler, 3, event.button.x, event.button.y, event.button.timestamp, event.button.clicks);
            }
            break;
        case SDL_FINGERDOWN:
            FingerTouch(handler, event.tfinger, 0);
            break;
        case SDL_FINGERMOTION:
            FingerTouch(handler, event.tfinger, 1);
            break;
        case SDL_FINGERUP:
            FingerTouch(handler, event.tfinger, 3);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is skipped, so a held key gives one down and one up.
            if (!event.key.repeat)
                handler.OnKey(LowerCase(SDL_GetKeyName(event.key.keysym.sym)), event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            handler.OnText(event.text.text);
            break;
        default:
            break;
        }
    }
}

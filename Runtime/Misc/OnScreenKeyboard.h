// OnScreenKeyboard: the engine's view of the platform's on-screen keyboard. There is one keyboard
// for the whole process; every script keyboard object drives it with its own parameters. It is
// opened (active), shown between frames (visible), and closed by the player (Done, the return
// key), by a script or by a level load (done). The platform layer implements these functions.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Rect.h"

#include <string>

// The options of one script keyboard object.
struct KeyboardParameters
{
    int m_KeyboardType = 0; // the platform's keyboard kinds, 0 to 7
    std::string m_Placeholder;
    bool m_Autocorrection = true;
    bool m_Multiline = false;
    bool m_Secure = false;
    bool m_Alert = false;
};

// Opens the keyboard with these options (closing an open one first), showing the last text.
// Keyboard types outside 0 to 7 open the default keyboard (0).
void ShowKeyboard(const KeyboardParameters& parameters);
void HideKeyboard();
// Closes the keyboard when it was ever opened (level loads).
void HideKeyboardIfCreated();

bool IsKeyboardActive();
bool IsKeyboardDone();
bool IsKeyboardVisible();
// The shown keyboard's frame in screen points; all zero while hidden.
Rectf GetKeyboardArea();

// The text of the input (the multi-line view or the one-line field) when it has any, else the
// last text given or taken.
std::string GetKeyboardText(bool multiline);
void SetKeyboardText(bool multiline, const std::string& text);

// Takes effect at the next opening; number and phone pads always show their input line.
void SetKeyboardHideInput(bool hide);
bool GetKeyboardHideInput();

// The orientations (1 to 4) the keyboard may turn to; all allowed at start.
void SetKeyboardAutorotation(int orientation, bool allowed);
bool GetKeyboardAutorotation(int orientation);

// The key-name table: the names of the 530 key codes ("space", "left ctrl", "mouse 0",
// "joystick 2 button 5") and back. It serves the serialized axis format, which stores buttons
// by name, and the script calls that take key names. Names are case-sensitive.
// Threads: built once, on first use (the first InputManager builds it); read-only afterwards,
// so any thread may look names up.
#pragma once

#include <string>

// Key codes run from 1 to 529; 0 is no key.
enum
{
    kKeyCodeCount = 530,
    kMouseButtonKeyCode = 323,    // "mouse 0" to "mouse 6": 323 to 329
    kJoystickButtonKeyCode = 330, // joystick j, button b: 330 + 20 j + b
    kJoystickCount = 10,
    kJoystickButtonCount = 20,
};

// Builds the two maps (code to name, name to code) unless they exist.
void BuildKeyNameTables();
int KeyNameToKeyCode(const std::string& name); // 0 for an unknown name
const std::string& KeyCodeToName(int keyCode); // empty for a code without a name

// ShellInput: the shell's side of touch and device input. The window's events and the scripted
// input file both arrive here as fingers by small ids; this keeps the fingers that are down (with
// a fresh platform handle per press and the last location, which the touch table needs as the
// previous one) and hands plain records to the engine's touch table, accelerometer, keys and
// typed text.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Vector2.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TouchChange
{
    int m_Id;      // the finger
    int m_Phase;   // a TouchPhase
    Vector2f m_Location; // view pixels, portrait, origin at the top left
    double m_Time; // seconds
    int m_Taps;
};

class ShellInput
{
public:
    // One touch event with the fingers that changed. Fingers that are not down take a began;
    // a moved or ended finger that is not down is ignored.
    void Touches(const std::vector<TouchChange>& changes);
    // The platform stops reporting the finger without an end: it leaves all touches, no event.
    void Lose(int id);
    void Accelerometer(float x, float y, float z, double time);
    void Key(int keyCode, bool down);
    void Text(const std::string& text);

    bool IsDown(int id) const { return m_Down.count(id) != 0; }

private:
    struct Finger
    {
        uintptr_t m_Handle;
        Vector2f m_Location;
    };
    std::map<int, Finger> m_Down;
    uintptr_t m_NextHandle = 1;
};

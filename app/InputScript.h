// InputScript: timed input events from a text file, for headless runs and tests. One event per
// line, "N EVENT ...", where N is the repaint (from 1) the event precedes, never decreasing;
// "#" starts a comment. Events:
//   touch ID:PHASE:X,Y[:TAPS] ... [t=SECONDS]   one touch event (view pixels; PHASE began, moved,
//                                               stationary, ended or cancelled)
//   lose ID                    the platform stops reporting the finger (no event)
//   accel X Y Z [t=SECONDS]    one accelerometer sample (g)
//   key NAME down|up           a key by its input-manager name; a name with a space in
//                              double quotes ("mouse 0")
//   text REST                  typed text (the rest of the line)
//   focus lost|gained          the application resigns or becomes active
//   location LAT LON ALT HACC VACC
//                              a location fix (degrees, metres)
//   location failed            the location service fails
//   keyboard done              the player presses the on-screen keyboard's Done button
// Touch and accel times default to (N - 1) / 30 s.
//
// Threads: main thread.
#pragma once

#include "app/ShellInput.h"

#include <string>
#include <vector>

struct ScriptedInputEvent
{
    enum Kind
    {
        kTouch,
        kLose,
        kAccel,
        kKey,
        kText,
        kFocus,
        kLocation,
        kLocationFailed,
        kKeyboardDone,
        kIgnored,
    };
    int m_Frame = 0;
    Kind m_Kind = kIgnored;
    std::vector<TouchChange> m_Touches; // kTouch
    int m_Id = 0;                       // kLose
    float m_Values[5] = {};             // kAccel: x, y, z; kLocation: lat, lon, alt, hacc, vacc
    double m_Time = 0;                  // kAccel
    int m_KeyCode = 0;                  // kKey
    bool m_Flag = false;                // kKey: down; kFocus: gained
    std::string m_Text;                 // kText
};

class InputScript
{
public:
    // Reads and checks the whole file. False with "FILE:LINE: reason" (or "FILE: reason") in
    // `error` for the first bad line, control characters escaped as \xHH.
    bool Load(const std::string& path, std::string& error);
    // Parses text as if read from `name`.
    bool Parse(const std::string& name, const std::string& text, std::string& error);

    // The events that precede repaint `frame`, in file order; each is returned once.
    std::vector<ScriptedInputEvent> TakeEventsBefore(int frame);

    const std::vector<ScriptedInputEvent>& GetEvents() const { return m_Events; }

private:
    std::vector<ScriptedInputEvent> m_Events;
    size_t m_Next = 0;
};

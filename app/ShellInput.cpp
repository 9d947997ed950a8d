// ShellInput: finger bookkeeping and the hand-over to the engine's input.
#include "app/ShellInput.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"

// Turns finger changes keyed by small ids into touch records with per-press handles, and passes
// motion, keys and text to the engine. The map of down fingers links the touch calls: a began adds
// an entry, later changes update its location, and an end, a cancel or a loss removes it. An id
// that returns gets a new handle.
void ShellInput::Touches(const std::vector<TouchChange>& changes)
{
    std::vector<PlatformTouch> records;
    std::vector<uintptr_t> ended;
    for (const TouchChange& change : changes)
    {
        auto found = m_Down.find(change.m_Id);
        // A began for a finger already down keeps its handle and is still reported.
        if (change.m_Phase == kTouchBegan && found == m_Down.end())
            found = m_Down.emplace(change.m_Id, Finger{m_NextHandle++, change.m_Location}).first;
        if (found == m_Down.end())
            continue;
        PlatformTouch record;
        record.m_Handle = found->second.m_Handle;
        record.m_Phase = change.m_Phase;
        record.m_Location = change.m_Location;
        // Must be read before the stored location is overwritten: a finger at (10, 20) moving to
        // (15, 20) reports (10, 20) here.
        record.m_PreviousLocation = change.m_Phase == kTouchBegan ? change.m_Location : found->second.m_Location;
        record.m_Timestamp = change.m_Time;
        record.m_TapCount = change.m_Taps;
        records.push_back(record);
        found->second.m_Location = change.m_Location;
        // Erased last, since this invalidates the iterator used above.
        if (change.m_Phase == kTouchEnded || change.m_Phase == kTouchCanceled)
            m_Down.erase(found);
    }
    // The platform's set of all touches includes those that end in this event.
    std::vector<uintptr_t> all;
    for (const auto& finger : m_Down)
        all.push_back(finger.second.m_Handle);
    for (const PlatformTouch& record : records)
    {
        if (record.m_Phase == kTouchEnded || record.m_Phase == kTouchCanceled)
            all.push_back(record.m_Handle);
    }
    if (!records.empty())
        ProcessTouchEvent(records.data(), records.size(), all.data(), all.size());
}

void ShellInput::Lose(int id)
{
    m_Down.erase(id);
}

void ShellInput::Accelerometer(float x, float y, float z, double time)
{
    ProcessAccelerometerSample(x, y, z, time);
}

void ShellInput::Key(int keyCode, bool down)
{
    // Keys arriving before the input manager exists are dropped, not queued.
    if (!GetGameManagerIfExists(ManagerContext::kInputManager))
        return;
    GetInputManager().SetKeyState(keyCode, down);
    // The GUI sees presses only, with the modifiers held at that moment.
    if (down)
        SendKeyDownEvent(keyCode);
}

void ShellInput::Text(const std::string& text)
{
    // Appends to the pending string: "a" then "b" gives "ab".
    if (GetGameManagerIfExists(ManagerContext::kInputManager))
        GetInputManager().SetInputString(GetInputManager().GetInputString() + text);
}

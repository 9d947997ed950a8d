// Test helper: records every message that reaches the engine log while it lives.
// Installs itself as the log callback (on any thread when asked) and restores "no
// callback" when destroyed, so tests assert on the exact logged texts.
#pragma once

#include "Runtime/Utilities/LogAssert.h"

#include <mutex>
#include <string>
#include <vector>

class LogCapture
{
public:
    explicit LogCapture(bool anyThread = false)
    {
        Lines().clear();
        SetLogCallback(Record, anyThread);
    }
    ~LogCapture() { SetLogCallback(nullptr, false); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry
    {
        std::string message;
        LogType type;
    };

    // The entries logged since the last call, oldest first.
    std::vector<Entry> TakeEntries()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<Entry> entries;
        entries.swap(Lines());
        return entries;
    }

    // The message texts logged since the last call, oldest first.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        for (Entry& entry : TakeEntries())
            lines.push_back(std::move(entry.message));
        return lines;
    }

private:
    static void Record(const char* message, const char*, LogType type)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(Entry{message, type});
    }
    static std::vector<Entry>& Lines()
    {
        static std::vector<Entry> s_Lines;
        return s_Lines;
    }
    static std::mutex& Mutex()
    {
        static std::mutex s_Mutex;
        return s_Mutex;
    }
};

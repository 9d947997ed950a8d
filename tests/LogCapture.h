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

    // The messages logged since the last call, oldest first.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<std::string> lines;
        lines.swap(Lines());
        return lines;
    }

private:
    static void Record(const char* message, const char*, LogType)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(message);
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> s_Lines;
        return s_Lines;
    }
    static std::mutex& Mutex()
    {
        static std::mutex s_Mutex;
        return s_Mutex;
    }
};

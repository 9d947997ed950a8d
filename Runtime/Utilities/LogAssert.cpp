// The logger and the console writer. Callable from any thread: the process-wide state
// is atomic, the re-entrancy flag is per thread, and console lines from two threads may
// interleave only at whole-printf granularity.
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSpecificValue.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
const int kConsoleLevelPrintf = 5;

// All constant-initialised, so they hold their start values before any static
// constructor runs, whatever the link order.
std::atomic<LogCallback> s_LogCallback{nullptr};
std::atomic<bool> s_LogCallbackAnyThread{false};
std::atomic<LogPreprocessHook> s_PreprocessHook{nullptr};
std::atomic<bool> s_ConsoleOpen{false};
std::atomic<ConsoleSink> s_ConsoleSink{nullptr};
std::atomic<bool> s_CreatingReentrancyFlag{false};

// The per-thread "logging now" flag. Made on first use so that a log call from another
// file's static constructor finds it ready. Never deleted: static destructors of other
// files may still log at exit.
ThreadSpecificValue* ReentrancyFlag()
{
    static ThreadSpecificValue* s_Flag = []
    {
        // A failing key creation logs, which comes back here; the flag below lets that
        // message through unguarded instead of waiting on this initialisation.
        s_CreatingReentrancyFlag.store(true);
        ThreadSpecificValue* flag = new ThreadSpecificValue();
        s_CreatingReentrancyFlag.store(false);
        return flag;
    }();
    return s_Flag;
}

// The key exists once static initialisation is over.
[[maybe_unused]] const bool s_ReentrancyFlagCreated = ReentrancyFlag() != nullptr;

// Errors and warnings that the closed console dropped, kept so that a failed start-up can
// show its cause. Bounded: the first lines are the ones that explain a failure.
const size_t kMaxHeldConsoleLines = 64;

struct HeldConsoleLine
{
    int m_Level;
    std::string m_Text;
};

struct HeldConsoleLines
{
    std::mutex m_Mutex;
    std::vector<HeldConsoleLine> m_Lines;
};

// Made on first use, for the same reason as the re-entrancy flag; never deleted.
HeldConsoleLines& GetHeldConsoleLines()
{
    static HeldConsoleLines* s_Held = new HeldConsoleLines();
    return *s_Held;
}

std::string FormatV(const char* format, va_list args)
{
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    if (length < (int)sizeof(small))
        return std::string(small, (size_t)length);
    std::string large((size_t)length + 1, '\0');
    std::vsnprintf(&large[0], large.size(), format, args);
    large.resize((size_t)length);
    return large;
}

void WriteConsoleV(int level, const char* format, va_list args)
{
    ConsoleSink sink = s_ConsoleSink.load();
    if (sink == nullptr)
    {
        std::vfprintf(stdout, format, args);
        std::fflush(stdout);
        return;
    }
    sink(FormatV(format, args).c_str(), level);
}

void WriteConsoleUngated(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteConsoleUngated(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteConsoleV(level, format, args);
    va_end(args);
}

// A log line for the console; while it is closed, a line that should be held is kept instead
// of printed.
void WriteLogLine(bool holdWhileClosed, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
void WriteLogLine(bool holdWhileClosed, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (s_ConsoleOpen.load(std::memory_order_acquire))
    {
        WriteConsoleV(level, format, args);
    }
    else if (holdWhileClosed)
    {
        HeldConsoleLines& held = GetHeldConsoleLines();
        std::lock_guard<std::mutex> lock(held.m_Mutex);
        if (held.m_Lines.size() < kMaxHeldConsoleLines)
            held.m_Lines.push_back(HeldConsoleLine{level, FormatV(format, args)});
    }
    va_end(args);
}

void PrintHeldConsoleLines()
{
    std::vector<HeldConsoleLine> lines;
    {
        HeldConsoleLines& held = GetHeldConsoleLines();
        std::lock_guard<std::mutex> lock(held.m_Mutex);
        lines.swap(held.m_Lines);
    }
    for (const HeldConsoleLine& line : lines)
        WriteConsoleUngated(line.m_Level, "%s", line.m_Text.c_str());
}
} // namespace

void LogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID, int identifier)
{
    if (LogPreprocessHook hook = s_PreprocessHook.load())
        hook(message, mode);
    LogFormatted(message, "", "", errorNum, file, line, mode, instanceID, identifier);
}

void LogMessageString(const std::string& message, int errorNum, const char* file, int line, int mode, int instanceID,
                      int identifier)
{
    LogMessage(message.c_str(), errorNum, file, line, mode, instanceID, identifier);
}

void LogFormatted(const char* message, const char* strippedStackTrace, const char* stackTrace, int errorNum,
                  const char* file, int line, int mode, int instanceID, int identifier)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    ThreadSpecificValue* flag = s_CreatingReentrancyFlag.load() ? nullptr : ReentrancyFlag();
    if (flag != nullptr)
    {
        if (flag->GetValue() != nullptr)
            return;
        flag->SetValue(flag);
    }

    LogType type = GetLogTypeFromMode(mode);
    LogCallback callback = s_LogCallback.load();
    if (callback != nullptr && (s_LogCallbackAnyThread.load() || Thread::CurrentThreadIsMainThread()))
        callback(message, strippedStackTrace != nullptr ? strippedStackTrace : "", type);

    std::string text = message;
    if (stackTrace != nullptr)
    {
        text += '\n';
        text += stackTrace;
    }
    bool multiLine = text.find('\n') != std::string::npos;
    int level = GetConsoleLevelFromMode(mode);
    // Plain information stays dropped while the console is closed; anything that may explain a
    // failure is held.
    const bool hold = type != kLogTypeLog;
    if (errorNum == 0)
        WriteLogLine(hold, level, multiLine ? "%s \n(Filename: %s Line: %li)\n\n" : "%s (Filename: %s Line: %li)\n",
                     text.c_str(), file, (long)line);
    else
        WriteLogLine(hold, level,
                     multiLine ? "%s \n(Error: %li Filename: %s Line: %li)\n\n"
                               : "%s (Error: %li Filename: %s Line: %li)\n",
                     text.c_str(), (long)errorNum, file, (long)line);

    if (flag != nullptr)
        flag->SetValue(nullptr);
}

void SetLogCallback(LogCallback callback, bool anyThread)
{
    s_LogCallbackAnyThread.store(anyThread);
    s_LogCallback.store(callback);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    s_PreprocessHook.store(hook);
}

LogType GetLogTypeFromMode(int mode)
{
    if (mode & kLogMaskException)
        return kLogTypeException;
    if (mode & kLogMaskErrorType)
        return kLogTypeError;
    if (mode & kLogModeAssert)
        return kLogTypeAssert;
    if (mode & kLogMaskWarningType)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int GetConsoleLevelFromMode(int mode)
{
    if (mode & kLogMaskConsoleLevel3)
        return 3;
    if (mode & kLogMaskConsoleLevel2)
        return 2;
    if (mode & kLogModeAssert)
        return 1;
    return 0;
}

void ConsolePrintf(const char* format, ...)
{
    if (!s_ConsoleOpen.load(std::memory_order_acquire))
        return;
    va_list args;
    va_start(args, format);
    WriteConsoleV(kConsoleLevelPrintf, format, args);
    va_end(args);
}

void ConsolePrintfAlways(const char* format, ...)
{
    PrintHeldConsoleLines();
    va_list args;
    va_start(args, format);
    WriteConsoleV(kConsoleLevelPrintf, format, args);
    va_end(args);
}

void OpenConsole()
{
    s_ConsoleOpen.store(true, std::memory_order_release);
}

bool IsConsoleOpen()
{
    return s_ConsoleOpen.load(std::memory_order_acquire);
}

void DiscardHeldConsoleLines()
{
    HeldConsoleLines& held = GetHeldConsoleLines();
    std::lock_guard<std::mutex> lock(held.m_Mutex);
    held.m_Lines.clear();
}

void ResetConsoleForTests()
{
    s_ConsoleOpen.store(false, std::memory_order_release);
    DiscardHeldConsoleLines();
}

void SetConsoleSink(ConsoleSink sink)
{
    s_ConsoleSink.store(sink);
}

ConsoleSink GetConsoleSink()
{
    return s_ConsoleSink.load();
}

std::string StripSourcePath(const char* file)
{
    if (file == nullptr)
        return std::string();
    static const char* const kSourceRoots[] = {"Runtime/", "PlatformDependent/", "app/", "tools/", "External/"};
    const char* start = file;
    for (const char* component = file; *component != '\0';)
    {
        for (const char* root : kSourceRoots)
            if (std::strncmp(component, root, std::strlen(root)) == 0)
                start = component;
        const char* slash = std::strchr(component, '/');
        if (slash == nullptr)
            break;
        component = slash + 1;
    }
    const char* lastSlash = std::strrchr(start, '/');
    const char* dot = std::strrchr(lastSlash != nullptr ? lastSlash : start, '.');
    return dot != nullptr ? std::string(start, dot) : std::string(start);
}

// The engine's one diagnostics entry and the console.
//
// Every error, warning and information line goes through LogMessage, which classifies
// it by mode bits, hands it to the script log callback and prints it to standard output.
// Callable from any thread; a per-thread guard drops a message logged while the same
// thread is already logging one.
#pragma once

#include <string>

// Mode bits of a log entry. The combinations below are the ones engine callers use.
enum LogMode
{
    kLogModeError = 0x1,     // engine error reports
    kLogModeAssert = 0x2,    // failed internal assertions
    kLogModeLog = 0x4,       // engine information
    kLogModeWarning = 0x200, // engine warnings
    kLogModeDuplicateClass = 0x8011,
    kLogModeScriptSignature = 0x804,
    kLogModeScriptLog = 0x4400,
    kLogModeScriptWarning = 0x4200,
    kLogModeScriptError = 0x4100,
    kLogModeScriptException = 0x20104,
};

// The bit groups that classify a mode, tested in the order given: the log type the script
// callback receives, then the console level.
enum LogModeMask
{
    kLogMaskException = 0x20000,   // log type exception
    kLogMaskErrorType = 0x2951,    // log type error (bits 0, 4, 6, 8, 11, 13)
    kLogMaskWarningType = 0x1280,  // log type warning (bits 7, 9, 12)
    kLogMaskConsoleLevel3 = 0x404, // console level 3 (bits 2, 10)
    kLogMaskConsoleLevel2 = 0x280, // console level 2 (bits 7, 9); kLogModeAssert gives level 1
};

// Values of the managed LogType the script callback receives.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

typedef void (*LogCallback)(const char* message, const char* stackTrace, LogType type);
typedef void (*LogPreprocessHook)(const char* message, int mode);

void LogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID = 0,
                int identifier = 0);
void LogMessageString(const std::string& message, int errorNum, const char* file, int line, int mode,
                      int instanceID = 0, int identifier = 0);

// The formatter behind LogMessage; the scripting host calls it directly for managed
// exceptions. A null stackTrace selects the single-line console form for one-line texts.
void LogFormatted(const char* message, const char* strippedStackTrace, const char* stackTrace, int errorNum,
                  const char* file, int line, int mode, int instanceID, int identifier);

void SetLogCallback(LogCallback callback, bool anyThread);
void SetLogPreprocessHook(LogPreprocessHook hook);
LogType GetLogTypeFromMode(int mode);
int GetConsoleLevelFromMode(int mode);

// The console writer drops everything until the console is opened (when the player
// settings manager exists). ConsolePrintfAlways bypasses the gate: start-up failure
// lines must reach the user even when start-up dies before the settings load.
// The errors, warnings, asserts and exceptions that the closed console dropped are held (the
// first 64 lines, in their console form); ConsolePrintfAlways prints them, in order, before its
// own line, so a failed start-up shows its cause. DiscardHeldConsoleLines forgets them once
// start-up succeeded: then the dropped output stays dropped.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfAlways(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DiscardHeldConsoleLines();
void OpenConsole();
bool IsConsoleOpen();
void ResetConsoleForTests(); // closes the gate again and forgets the held lines

// Tests and tools may redirect console output (default: standard output).
typedef void (*ConsoleSink)(const char* text, int level);
void SetConsoleSink(ConsoleSink sink); // null restores standard output
ConsoleSink GetConsoleSink();

// The source as console lines name it: the path from the repository root without extension,
// however the compiler spelled it ("/abs/Runtime/Utilities/File.cpp", "../app/Shell.cpp" and
// "./PlatformDependent/Linux/GLView.cpp" give "Runtime/Utilities/File", "app/Shell",
// "PlatformDependent/Linux/GLView"). The root is the last path component that names one of the
// repository's source folders; any other path keeps its text without extension.
std::string StripSourcePath(const char* file);

#define ORVIK_LOG_AT(msg, mode, instanceID)                                                                            \
    LogMessageString(msg, 0, StripSourcePath(__FILE__).c_str(), __LINE__, mode, instanceID)

// For code filed under another source than the file it sits in: source is the path as logged.
#define ORVIK_LOG_FROM(msg, mode, source) LogMessageString(msg, 0, source, __LINE__, mode, 0)

#define ErrorString(msg) ORVIK_LOG_AT(msg, kLogModeError, 0)
#define ErrorStringObject(msg, instanceID) ORVIK_LOG_AT(msg, kLogModeError, instanceID)
#define WarningString(msg) ORVIK_LOG_AT(msg, kLogModeWarning, 0)
#define WarningStringObject(msg, instanceID) ORVIK_LOG_AT(msg, kLogModeWarning, instanceID)
#define LogString(msg) ORVIK_LOG_AT(msg, kLogModeLog, 0)
#define AssertString(msg) ORVIK_LOG_AT(msg, kLogModeAssert, 0)

// Internal consistency checks: our own bugs, not bad input. They stay on in test builds.
#define ORVIK_ASSERT(cond)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
            AssertString("Assertion failed: " #cond);                                                                  \
    } while (0)

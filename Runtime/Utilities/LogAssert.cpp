// Temporary minimal console; replaced by the full logger.
#include "Runtime/Utilities/LogAssert.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

void LogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID, int identifier)
{
    LogFormatted(message, "", "", errorNum, file, line, mode, instanceID, identifier);
}
void LogMessageString(const std::string& message, int errorNum, const char* file, int line, int mode, int instanceID,
                      int identifier)
{
    LogMessage(message.c_str(), errorNum, file, line, mode, instanceID, identifier);
}
void LogFormatted(const char* message, const char*, const char*, int errorNum, const char* file, int line, int,
                  int, int)
{
    std::printf("%s \n(Error: %d Filename: %s Line: %d)\n\n", message, errorNum, file, line);
}
void SetLogCallback(LogCallback, bool) {}
void SetLogPreprocessHook(LogPreprocessHook) {}
LogType GetLogTypeFromMode(int) { return kLogTypeLog; }
int GetConsoleLevelFromMode(int) { return 0; }
void ConsolePrintf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
}
void ConsolePrintfAlways(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
}
void OpenConsole() {}
bool IsConsoleOpen() { return true; }
void ResetConsoleForTests() {}
void SetConsoleSink(ConsoleSink) {}
std::string StripSourcePath(const char* file) { return file; }

// Raising managed exceptions and logging them. Main thread.
#include "Runtime/Mono/ScriptingExceptions.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The lead bytes of multi-byte UTF-8 sequences: their range, the sequence's length and the
// smallest code point it may carry (a smaller one is an overlong, invalid form).
struct Utf8Lead
{
    unsigned char m_First;
    unsigned char m_Last;
    size_t m_Length;
    unsigned int m_Minimum;
};
const Utf8Lead kUtf8Leads[] = {{0xC2, 0xDF, 2, 0x80}, {0xE0, 0xEF, 3, 0x800}, {0xF0, 0xF4, 4, 0x10000}};

// The length of the UTF-8 sequence that starts at text[i] and is valid, or 0.
size_t ValidUtf8SequenceLength(const std::string& text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return 1;
    for (const Utf8Lead& form : kUtf8Leads)
    {
        if (lead < form.m_First || lead > form.m_Last)
            continue;
        if (i + form.m_Length > text.size())
            return 0;
        unsigned int codePoint = lead & (0x7F >> form.m_Length);
        for (size_t k = 1; k < form.m_Length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return 0;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        return codePoint < form.m_Minimum || codePoint > 0x10FFFF || surrogate ? 0 : form.m_Length;
    }
    return 0;
}

// The runtime refuses text that is not UTF-8, and a message cut at the buffer's end may split a
// character: a cut sequence at the end is dropped and any other bad byte becomes '?'.
std::string MakeValidUtf8(const std::string& text, bool truncated)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = ValidUtf8SequenceLength(text, i);
        if (length == 0)
        {
            if (truncated && text.size() - i < 4 && static_cast<unsigned char>(text[i]) >= 0xC2)
                break;
            result += '?';
            ++i;
            continue;
        }
        result.append(text, i, length);
        i += length;
    }
    return result;
}

std::string FormatRaiseMessage(const char* format, va_list arguments)
{
    char buffer[kRaiseMessageBufferSize];
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (length < 0)
        return std::string();
    return MakeValidUtf8(buffer, length >= kRaiseMessageBufferSize);
}

// True while an exception raised here waits for the internal call to return. The runtime keeps
// it in a field of the current thread's managed Thread object and offers no query.
bool IsExceptionPending()
{
    MonoObject* thread = reinterpret_cast<MonoObject*>(mono_thread_current());
    if (thread == nullptr)
        return false;
    static MonoClassField* s_PendingField =
        mono_class_get_field_from_name(mono_object_get_class(thread), "pending_exception");
    if (s_PendingField == nullptr)
        return false;
    MonoObject* pending = nullptr;
    mono_field_get_value(thread, s_PendingField, &pending);
    return pending != nullptr;
}

// Creates the exception of a class the image holds and leaves it pending for the runtime.
void RaisePending(MonoImage* image, const char* nameSpace, const char* name, const std::string& message)
{
    // A binding that raises twice keeps its first exception, which names the cause. Creating a
    // second one would run its managed constructor, and entering managed code with an exception
    // pending throws that exception at once, over the binding's native frames.
    if (IsExceptionPending())
        return;
    // Creating by name asserts inside the runtime when the class is missing: look first.
    if (image == nullptr || mono_class_from_name(image, nameSpace, name) == nullptr)
    {
        ErrorString(std::string("Cannot raise ") + nameSpace + "." + name +
                    ": the class is not loaded; raising System.Exception instead");
        image = mono_get_corlib();
        nameSpace = "System";
        name = "Exception";
    }
    MonoException* exception = mono_exception_from_name_msg(image, nameSpace, name, message.c_str());
    mono_runtime_set_pending_exception(exception, false);
}

std::string ClassNameOf(MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    const char* nameSpace = mono_class_get_namespace(klass);
    std::string name = nameSpace != nullptr && *nameSpace != '\0' ? std::string(nameSpace) + "." : std::string();
    return name + mono_class_get_name(klass);
}

// A string property of an exception through its getter; empty when it throws or is null.
std::string ReadStringProperty(MonoObject* object, const char* getter)
{
    MonoMethod* method = FindParameterlessInstanceMethod(mono_object_get_class(object), getter);
    if (method == nullptr)
        return std::string();
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, object, nullptr, &thrown);
    return thrown == nullptr ? ManagedStringToString(reinterpret_cast<MonoString*>(result)) : std::string();
}

bool IsInBaseDirectory(const std::string& path)
{
    std::string base = GetBaseDirectory();
    if (base.empty())
        return false;
    if (base.back() != '/')
        base += '/';
    return path.compare(0, base.size(), base) == 0;
}

// The next "(at path:line)" from position; false when there is none.
bool FindNextLocation(const std::string& trace, size_t& position, std::string& file, int& line)
{
    static const char kOpener[] = "(at ";
    const size_t opener = trace.find(kOpener, position);
    if (opener == std::string::npos)
        return false;
    const size_t start = opener + sizeof(kOpener) - 1;
    const size_t colon = trace.find(':', start);
    if (colon == std::string::npos)
        return false;
    file = trace.substr(start, colon - start);
    line = std::atoi(trace.c_str() + colon + 1);
    position = colon;
    return true;
}
} // namespace

void RaiseNullException()
{
    RaisePending(mono_get_corlib(), "System", "NullReferenceException", std::string());
}

void RaiseNullExceptionFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatRaiseMessage(format, arguments);
    va_end(arguments);
    RaisePending(mono_get_corlib(), "System", "NullReferenceException", message);
}

void RaiseOutOfRangeException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatRaiseMessage(format, arguments);
    va_end(arguments);
    RaisePending(mono_get_corlib(), "System", "IndexOutOfRangeException", message);
}

void RaiseOutOfMemoryException()
{
    RaisePending(mono_get_corlib(), "System", "OutOfMemoryException", "Out of memory");
}

void RaiseSecurityException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatRaiseMessage(format, arguments);
    va_end(arguments);
    RaisePending(mono_get_corlib(), "System.Security", "SecurityException", message);
}

void RaiseOrvikException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatRaiseMessage(format, arguments);
    va_end(arguments);
    RaisePending(GetEngineScriptingImage(), "OrvikEngine", "OrvikException", message);
}

bool DescribeManagedException(MonoObject* exception, ManagedExceptionReport& report)
{
    report = ManagedExceptionReport();
    if (exception == nullptr)
        return false;

    if (MonoMethod* extract = GetCommonScriptingClasses().m_StackTraceUtility_ExtractStringFromExceptionInternal)
    {
        MonoString* message = nullptr;
        MonoString* stackTrace = nullptr;
        void* arguments[] = {exception, &message, &stackTrace};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(extract, nullptr, arguments, &thrown);
        if (thrown != nullptr)
        {
            ErrorString("Couldn't extract exception string from exception (another exception of class '" +
                        std::string(mono_class_get_name(mono_object_get_class(thrown))) +
                        "' was thrown while processing the stack trace)");
            return false;
        }
        report.m_Message = ManagedStringToString(message);
        report.m_StackTrace = ManagedStringToString(stackTrace);
    }
    else
    {
        // Without the engine assembly: the class library's own message and trace.
        report.m_Message = ClassNameOf(exception);
        const std::string message = ReadStringProperty(exception, "get_Message");
        if (!message.empty())
            report.m_Message += ": " + message;
        report.m_StackTrace = ReadStringProperty(exception, "get_StackTrace");
    }

    if (!report.m_StackTrace.empty())
    {
        report.m_ProcessedTrace = PostprocessStackTrace(report.m_StackTrace);
        ExtractFileAndLineFromStackTrace(report.m_ProcessedTrace, report.m_File, report.m_Line);
    }
    return true;
}

void LogManagedException(MonoObject* exception, int contextInstanceID, const char* prefix)
{
    ManagedExceptionReport report;
    if (!DescribeManagedException(exception, report))
        return;
    if (prefix != nullptr && *prefix != '\0')
        report.m_Message = prefix + report.m_Message;
    LogFormatted(report.m_Message.c_str(), report.m_ProcessedTrace.c_str(),
                 report.m_StackTrace.empty() ? nullptr : report.m_StackTrace.c_str(), 0, report.m_File.c_str(),
                 report.m_Line, kLogModeScriptException, contextInstanceID, 0);
}

std::string PostprocessStackTrace(const std::string& stackTrace)
{
    MonoMethod* postprocess = GetCommonScriptingClasses().m_StackTraceUtility_PostprocessStacktrace;
    if (postprocess == nullptr)
        return std::string();
    MonoBoolean strip = 1;
    void* arguments[] = {CreateManagedStringFromString(stackTrace), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(postprocess, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return std::string();
    }
    return ManagedStringToString(reinterpret_cast<MonoString*>(result));
}

void ExtractFileAndLineFromStackTrace(const std::string& stackTrace, std::string& file, int& line)
{
    file.clear();
    line = -1;
    size_t position = 0;
    if (!FindNextLocation(stackTrace, position, file, line))
        return;
    if (IsInBaseDirectory(file) || !IsAbsolutePath(file))
        return;
    // The first frame lies outside the game (the engine's or the class library's sources): a
    // later frame of the game's own, relative sources says more.
    std::string laterFile;
    int laterLine = -1;
    while (FindNextLocation(stackTrace, position, laterFile, laterLine))
    {
        if (!IsAbsolutePath(laterFile))
        {
            file = laterFile;
            line = laterLine;
            return;
        }
    }
}

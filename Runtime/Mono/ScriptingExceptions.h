// ScriptingExceptions: raising managed exceptions from bindings, and turning a managed exception
// into one engine log entry with a usable file and line.
//
// Raising sets the exception pending and returns; the runtime throws it into the managed caller
// when the internal call returns. Throwing at once would unwind straight over the binding's
// native frames without running their destructors (a held lock would stay held). A binding
// therefore raises as its last act, in its return statement, after its locks and RAII objects
// have ended:  return RaiseOrvikException("Index out of bounds."), 0;
// Nothing that enters managed code may follow a raise in the same call: the runtime would throw
// the pending exception at once, over the native frames. A second raise is ignored (the first
// exception stands). Raise only from an internal call: outside one, the exception would wait
// for the next call.
//
// Threads: the thread that runs scripts (main thread).
#pragma once

#include <string>

typedef struct _MonoObject MonoObject;

// Messages are formatted into this many bytes: at most 5,119 characters and the terminator.
const int kRaiseMessageBufferSize = 5120;

// System.NullReferenceException with an empty message.
void RaiseNullException();
void RaiseNullExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// System.IndexOutOfRangeException.
void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// System.OutOfMemoryException ("Out of memory").
void RaiseOutOfMemoryException();
// System.Security.SecurityException.
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// OrvikEngine.OrvikException, from the engine image.
void RaiseOrvikException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A managed exception as the engine reports it.
struct ManagedExceptionReport
{
    std::string m_Message;        // the innermost exception's type name and message
    std::string m_StackTrace;     // the raw trace of the chain
    std::string m_ProcessedTrace; // frame lines ending in "(at path:line)"
    std::string m_File;           // the source position of the script's frame; empty when unknown
    int m_Line = -1;
};

// Fills the report through the engine's managed stack-trace helper. When that helper itself
// throws, logs "Couldn't extract exception string from exception (...)" and returns false.
bool DescribeManagedException(MonoObject* exception, ManagedExceptionReport& report);

// One exception entry (mode 0x20104) with the message (after prefix), both traces and the
// script frame's file and line; contextInstanceID names the engine object involved (or 0).
void LogManagedException(MonoObject* exception, int contextInstanceID, const char* prefix);

// The trace rewritten by the managed helper; empty when it is not loaded, and empty with the
// console line "Failed to postprocess stacktrace" when it throws.
std::string PostprocessStackTrace(const std::string& stackTrace);

// The source position in a processed trace: the first "(at path:line)" whose path lies in the
// base directory or is relative; when the first one lies elsewhere, the first later relative
// one, else the first. file stays empty and line -1 when the trace has none.
void ExtractFileAndLineFromStackTrace(const std::string& stackTrace, std::string& file, int& line);

// Turns managed exceptions and call stacks into the text the engine logs: the message of the
// innermost exception, the traces of the whole chain, and frame lines whose source position ends
// in "(at path:line)", where the engine reads the file and line of a script error.
// The engine calls it on the main thread; the project folder is set once at start-up.
using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OrvikEngine
{
    public class StackTraceUtility
    {
        static string projectFolder = "";

        // Frame lines written here: "Ns.Class:Method(Type, Type) (at path:line)".
        const string kNamespaceSeparator = ".";
        const string kMemberSeparator = ":"; // between class and method, and between path and line
        const string kParametersOpen = "(";
        const string kParametersClose = ")";
        const string kParameterSeparator = ", ";
        const string kPositionOpen = " (at ";
        const string kPositionClose = ")";
        const string kLineTerminator = "\n";
        // Frames of the debug-output class point at the engine's own logging code, never at the
        // script line that logged: they get no position.
        const string kNoPositionNamespace = "OrvikEngine";
        const string kNoPositionClass = "Debug";

        const string kMessageSeparator = ": ";
        const string kRethrowPrefix = "Rethrow as ";

        // The class library's trace lines (this runtime's form):
        //   "  at Ns.Class.Method (System.Int32 a) [0x00002] in /abs/File.cs:6 "
        //   "  at Ns.Class.Method () [0x0081b] in <12b418a7818c4ca0893feeaaf67f1e7f>:0 "  (no symbols)
        //   "  at (wrapper managed-to-native) Ns.Class.Method(int)"                       (internal call)
        //   "   --- End of inner exception stack trace ---"
        const string kFramePrefix = "at ";
        const string kSectionSeparatorPrefix = "--- End of ";
        // Below the runtime's reflection invoke lies the engine's invoker, never the script's code.
        const string kReflectionInvokePrefix = "at (wrapper managed-to-native) System.Reflection.";
        const string kOffsetOpen = " [0x"; // the IL offset, where the position part begins
        const char kOffsetClose = ']';
        const char kAnnotationOpen = '[';
        const string kFileSeparator = " in ";
        const string kUnknownFileOpen = " in <"; // " in <module id>:0" marks a frame without symbols
        const string kUnknownFileClose = ">:0";
        const string kLegacyUnknownFile = " in <filename unknown>:0";
        static readonly string[] kGeneratedFrameMarkers = {
            "(wrapper managed-to-native)",
            "(wrapper delegate-invoke)",
            "(wrapper native-to-managed)",
        };
        // Frames of the engine and of the class library, not the scripts' own.
        static readonly string[] kSystemFramePrefixes = {
            "at OrvikEngine.", "at OrvikEngineInternal.", "at OrvikEditor.",
            "at OrvikEditorInternal.", "at System.", "at Mono.",
        };

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        // The current call stack without this method's frame.
        public static string ExtractStackTrace()
        {
            return FormatStackTrace(new StackTrace(1, true));
        }

        // message: the innermost exception's type name and message. stackTrace: the traces of the
        // chain, innermost first, each outer one after a "Rethrow as" line, then the caller's stack.
        public static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                              out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with a null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            string firstTrace = exception.StackTrace;
            StringBuilder builder = new StringBuilder(firstTrace == null ? 512 : firstTrace.Length * 2);
            message = "";
            string trace = "";
            while (exception != null)
            {
                string ownTrace = exception.StackTrace ?? "";
                trace = trace.Length == 0 ? ownTrace : ownTrace + kLineTerminator + trace;

                string text = exception.GetType().Name;
                string exceptionMessage = exception.Message ?? "";
                if (exceptionMessage.Trim().Length != 0)
                    text = text + kMessageSeparator + exceptionMessage;
                message = text;

                if (exception.InnerException != null)
                    trace = kRethrowPrefix + text + kLineTerminator + trace;
                exception = exception.InnerException;
            }
            builder.Append(trace);
            builder.Append(kLineTerminator);
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        public static string ExceptionToString(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kLineTerminator + stackTrace;
        }

        // Rewrites a class-library trace into frame lines ending in "(at path:line)". With strip,
        // a run of engine and class-library frames keeps only its last frame, without position, and
        // the trace ends where the runtime's reflection invoke begins.
        public static string PostprocessStacktrace(string trace, bool strip)
        {
            if (trace == null)
                return "";
            string[] lines = trace.Split('\n');
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].Trim();

            StringBuilder output = new StringBuilder(trace.Length);
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(kSectionSeparatorPrefix, StringComparison.Ordinal))
                    continue;
                if (strip && line.StartsWith(kReflectionInvokePrefix, StringComparison.Ordinal))
                    break;
                if (strip && i < lines.Length - 1 && IsSystemFrameLine(line))
                {
                    if (IsSystemFrameLine(lines[i + 1]))
                        continue;
                    int position = line.IndexOf(kOffsetOpen, StringComparison.Ordinal);
                    if (position != -1)
                        line = line.Substring(0, position);
                }
                if (IsGeneratedFrame(line))
                    continue;
                if (strip && line[0] == kAnnotationOpen && line[line.Length - 1] == kOffsetClose)
                    continue;

                // Only frame lines are rewritten: a message line keeps its text.
                bool frame = line.StartsWith(kFramePrefix, StringComparison.Ordinal);
                if (frame)
                    line = RemoveOffset(line.Substring(kFramePrefix.Length));
                line = RemoveUnknownFiles(line);
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');
                if (frame)
                    line = MarkPosition(line);

                output.Append(line);
                output.Append(kLineTerminator);
            }
            return output.ToString();
        }

        public static string FormatStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;

                string typeNamespace = type.Namespace;
                if (!string.IsNullOrEmpty(typeNamespace))
                {
                    builder.Append(typeNamespace);
                    builder.Append(kNamespaceSeparator);
                }
                builder.Append(type.Name);
                builder.Append(kMemberSeparator);
                builder.Append(method.Name);
                builder.Append(kParametersOpen);
                ParameterInfo[] parameters = method.GetParameters();
                for (int j = 0; j < parameters.Length; ++j)
                {
                    if (j != 0)
                        builder.Append(kParameterSeparator);
                    builder.Append(parameters[j].ParameterType.Name);
                }
                builder.Append(kParametersClose);

                string file = frame.GetFileName();
                bool noPosition = type.Name == kNoPositionClass && typeNamespace == kNoPositionNamespace;
                if (!string.IsNullOrEmpty(file) && !noPosition)
                {
                    builder.Append(kPositionOpen);
                    if (projectFolder.Length != 0 && file.StartsWith(projectFolder, StringComparison.Ordinal))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file);
                    builder.Append(kMemberSeparator);
                    builder.Append(frame.GetFileLineNumber());
                    builder.Append(kPositionClose);
                }
                builder.Append(kLineTerminator);
            }
            return builder.ToString();
        }

        // A line argument that is not a string raises InvalidCastException.
        public static bool IsSystemFrameLine(object line)
        {
            string text = (string)line;
            if (text == null)
                return false;
            foreach (string prefix in kSystemFramePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        static bool IsGeneratedFrame(string line)
        {
            foreach (string marker in kGeneratedFrameMarkers)
            {
                if (line.IndexOf(marker, StringComparison.Ordinal) != -1)
                    return true;
            }
            return false;
        }

        static string RemoveOffset(string line)
        {
            int open = line.IndexOf(kOffsetOpen, StringComparison.Ordinal);
            if (open == -1)
                return line;
            int close = line.IndexOf(kOffsetClose, open);
            return close == -1 ? line : line.Remove(open, close - open + 1);
        }

        static bool IsHexDigit(char c)
        {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }

        // Removes " in <module id>:0", which the runtime writes for a frame of a module without
        // symbols (and the older " in <filename unknown>:0").
        static string RemoveUnknownFiles(string line)
        {
            if (line.IndexOf(kLegacyUnknownFile, StringComparison.Ordinal) != -1)
                line = line.Replace(kLegacyUnknownFile, "");
            int start = 0;
            while ((start = line.IndexOf(kUnknownFileOpen, start, StringComparison.Ordinal)) != -1)
            {
                int end = start + kUnknownFileOpen.Length;
                while (end < line.Length && IsHexDigit(line[end]))
                    ++end;
                bool isModuleID = end > start + kUnknownFileOpen.Length &&
                                  string.CompareOrdinal(line, end, kUnknownFileClose, 0, kUnknownFileClose.Length) == 0;
                if (isModuleID)
                    line = line.Remove(start, end + kUnknownFileClose.Length - start);
                else
                    start = end;
            }
            return line;
        }

        // "Ns.Class.Method (args) in /path:6" becomes "Ns.Class.Method (args) (at /path:6)". The file
        // separator is looked for after the parameter list, so a folder named "x in y" stays whole.
        static string MarkPosition(string line)
        {
            int parametersEnd = line.IndexOf(')');
            int separator = line.IndexOf(kFileSeparator, parametersEnd == -1 ? 0 : parametersEnd, StringComparison.Ordinal);
            if (separator == -1)
                return line;
            return line.Substring(0, separator) + kPositionOpen + line.Substring(separator + kFileSeparator.Length) +
                   kPositionClose;
        }
    }
}

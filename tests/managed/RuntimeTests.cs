// Managed side of the scripting-runtime tests and benchmarks: calls into the host's internal
// calls, the class-library calls the host supplies, and empty methods for call-cost figures.
// The System classes below stand in for the class library's own (warning 436 on purpose).
#pragma warning disable 436

using System;
using System.Runtime.CompilerServices;

namespace OrvikTests
{
    public static class RuntimeCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int AddNumbers(int a, int b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EmptyInternalCall();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EmptyRawInternalCall();

        public static int CallAddNumbers(int a, int b)
        {
            return AddNumbers(a, b);
        }

        public static void WriteToLog(string text)
        {
            System.IO.OrvikLogWriter.WriteStringToOrvikLog(text);
        }

        public static bool SocketSecurityEnabled()
        {
            return System.Environment.SocketSecurityEnabled;
        }

        public static string EmbeddingHostName()
        {
            return System.Environment.EmbeddingHostName;
        }

        public static void Throw()
        {
            throw new InvalidOperationException("thrown by the test assembly");
        }

        public static void Empty()
        {
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void EmptyManaged()
        {
        }

        public static void CallEmptyManaged(int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyManaged();
        }

        public static void CallEmptyInternalCall(int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyInternalCall();
        }

        public static void CallEmptyRawInternalCall(int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyRawInternalCall();
        }
    }
}

// The host registers these under the class library's names; declaring them here lets the
// tests reach them exactly as the class library would.
namespace System
{
    static class Environment
    {
        internal static extern bool SocketSecurityEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static extern string EmbeddingHostName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}

namespace System.IO
{
    static class OrvikLogWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void WriteStringToOrvikLog(string text);
    }
}

// Internal calls for the coverage test's own check: one of each fault it must report.
using System.Runtime.CompilerServices;

namespace OrvikCoverage
{
    public static class Covered
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Registered();

        // A managed stub is no internal call: nothing to register.
        public static void Stub()
        {
        }
    }

    public static class Faults
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisteredTwice();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void NotRegistered();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Overloaded(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Overloaded(string value);

        public static class Nested
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            public static extern void InNested();
        }
    }
}

// The class library's namespace is the runtime's business, never the engine's tables.
namespace System.Fake
{
    public static class Runtime
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void NotOurs();
    }
}

// An asynchronous engine operation (a level or bundle load, an unused-asset unload) that scripts
// can watch and that a coroutine can wait for by yielding it; only one coroutine may wait for
// a given operation.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class AsyncOperation : YieldInstruction
    {
        // The native operation; the engine makes these objects, each owning one reference.
        internal IntPtr m_Ptr;

        internal AsyncOperation()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InternalDestroy();

        ~AsyncOperation()
        {
            InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // From 0 to 1.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Among queued background operations, a higher priority runs first.
        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

// A running coroutine, which another coroutine may wait for.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Coroutine : YieldInstruction
    {
        // The native record; the engine makes these objects.
        internal IntPtr m_Ptr;

        private Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void ReleaseCoroutine();

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }
}

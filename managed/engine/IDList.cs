// The control IDs of one immediate-mode GUI pass: the managed face of a native control-ID list.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class IDList
    {
        // The native list's address; zero once its behaviour is gone.
        internal IntPtr m_Ref;

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int CalculateNextFromHintList(IntPtr list, int hint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SkipToControlID(IntPtr list, int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ResetIdx(IntPtr list);
    }
}

// The base of managed classes that stand for native records which are not engine objects;
// the engine keeps the record's address in m_Ptr and clears it when the record goes away.
using System;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class TrackedReference
    {
#pragma warning disable 169, 649
        // Written by the engine at a fixed offset: keep it the first field.
        IntPtr m_Ptr;
#pragma warning restore 169, 649
    }
}

// A managed handle whose identity is the native pointer it holds: two handles are equal when
// they hold the same pointer, and a handle holding none equals null and tests false.
using System;
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class NativeHandleObject
    {
        // Written by the engine at a fixed offset: keep it the first field.
        internal IntPtr m_Ptr;

        public override bool Equals(object other)
        {
            return this == (other as NativeHandleObject);
        }

        public override int GetHashCode()
        {
            return m_Ptr.GetHashCode();
        }

        public static bool operator ==(NativeHandleObject x, NativeHandleObject y)
        {
            object left = x;
            object right = y;
            if (left == null && right == null)
                return true;
            if (left == null)
                return y.m_Ptr == IntPtr.Zero;
            if (right == null)
                return x.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(NativeHandleObject x, NativeHandleObject y)
        {
            return !(x == y);
        }

        public static implicit operator bool(NativeHandleObject handle)
        {
            return handle != null;
        }
    }
}

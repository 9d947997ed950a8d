// The raw 32-bit pattern of a float, for the math types' hashes: the class library's float
// hash folds -0 onto 0, while the hashes keep them apart.
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)]
        float m_Value;
        [FieldOffset(0)]
        int m_Bits;

        public static int Of(float value)
        {
            FloatBits bits = new FloatBits();
            bits.m_Bits = 0;
            bits.m_Value = value;
            return bits.m_Bits;
        }
    }
}

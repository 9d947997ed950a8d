// A set of layers: bit n stands for layer n (0 to 31). Converts to and from int implicitly.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public struct LayerMask
    {
        int m_Mask;

        public int value { get { return m_Mask; } set { m_Mask = value; } }

        public int GetValue() { return m_Mask; }

        public void SetValue(int value) { m_Mask = value; }

        public static int ToInt(LayerMask mask) { return mask.m_Mask; }

        public static LayerMask FromInt(int value)
        {
            LayerMask mask;
            mask.m_Mask = value;
            return mask;
        }

        public static implicit operator int(LayerMask mask) { return ToInt(mask); }

        public static implicit operator LayerMask(int value) { return FromInt(value); }

        // The layer's name; "" when it has none or lies outside 0 to 31.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LayerToName(int layer);

        // -1 when no layer has the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);
    }
}

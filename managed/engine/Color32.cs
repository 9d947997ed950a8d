// A colour of four byte channels with the engine's ColorRGBA32 layout (r in the lowest byte).
namespace OrvikEngine
{
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // Clamped to [0, 1], scaled by 255 and truncated: only exactly 1 gives 255.
        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
        }

        // NaN survives Clamp01; it becomes 0 here rather than whatever the runtime's conversion gives.
        static byte ToByte(float channel)
        {
            float scaled = Mathf.Clamp01(channel) * 255f;
            return float.IsNaN(scaled) ? (byte)0 : (byte)scaled;
        }
    }
}

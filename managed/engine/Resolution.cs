// A screen mode. Crosses as 16 bytes; the last word has no accessor.

namespace OrvikEngine
{
    public struct Resolution
    {
        private int m_Width;
        private int m_Height;
        private int m_RefreshRate;
        // Written by the engine, copied through.
#pragma warning disable 169
        private int m_Reserved;
#pragma warning restore 169

        // Pixels.
        public int width { get { return m_Width; } set { m_Width = value; } }
        public int height { get { return m_Height; } set { m_Height = value; } }
        // Hertz.
        public int refreshRate { get { return m_RefreshRate; } set { m_RefreshRate = value; } }
    }
}

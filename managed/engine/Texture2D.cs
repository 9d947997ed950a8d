// A texture whose pixels scripts can make and load.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Texture2D : Texture
    {
        // ARGB32 with mip maps.
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap);
        }

        public extern TextureFormat format
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The pixel at (x, y), (0, 0) at the bottom left; white when it cannot be read.
        public Color GetPixel(int x, int y)
        {
            Color color;
            INTERNAL_CALL_GetPixel(this, x, y, out color);
            return color;
        }

        // Replaces the size, format and pixels by a PNG or JPEG picture and uploads. False when
        // the bytes are neither: the texture then shows an 8 x 8 RGB24 question mark.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool LoadImage(byte[] data);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_GetPixel(Texture2D texture, int x, int y, out Color color);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Create(Texture2D texture, int width, int height, TextureFormat format,
                                                   bool mipmap);
    }
}

// The base class of textures.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class Texture : Object
    {
        // The pixel size of the texture's data.
        public int width { get { return Internal_GetWidth(this); } }
        public int height { get { return Internal_GetHeight(this); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetWidth(Texture texture);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_GetHeight(Texture texture);
    }
}

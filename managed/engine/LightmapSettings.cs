// The level's lightmap pairs and mode.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class LightmapSettings
    {
        public LightmapSettings()
        {
        }

        // A fresh array of fresh pairs on every read. Setting checks every element first: a null
        // array or element raises NullReferenceException and keeps the old list.
        public static extern LightmapData[] lightmaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern LightmapsMode lightmapsMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

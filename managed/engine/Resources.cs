// Engine objects by type (every live one, the built-in resources) and unloading unused assets.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Resources
    {
        // Every live object of the type, hidden ones included, by instance ID.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        // The built-in resource of that file name, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object GetBuiltinResource(Type type, string path);

        // Starts unloading the assets nothing refers to; yield the operation to wait for the end.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}

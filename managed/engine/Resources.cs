// Access to the engine's loadable resources.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Resources
    {
        // Starts unloading the assets nothing refers to; yield the operation to wait for the end.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}

// One cache of the download cache as scripts see it in Caching.index. Filled by the engine: the
// layout (a reference, then two ints: 16 bytes on 64-bit) matches its native record.
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct CacheIndex
    {
        public string name;
        // The low 32 bits of the bytes the cache occupies.
        public int bytesUsed;
        // When the cache expires, in seconds since 1970.
        public int expires;
    }
}

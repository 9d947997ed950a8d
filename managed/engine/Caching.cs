// The scripts' view of the engine's download cache. Downloads are never cached on this platform,
// so the current cache is always a fresh one (ready, the longest delay, no space) and the
// version questions answer "not cached"; the named caches found on disk can be listed and
// cleaned. Main thread.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public static class Caching
    {
        // Empties the current cache; false here, where there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanCache();

        // Deletes the entries of the named cache; false when there is no such cache.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanNamedCache(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool DeleteFromCache(string url);

        // -1 when the URL is not cached.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetVersionFromCache(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsVersionCached(string url, int version);

        // One element per named cache, in ascending name order.
        public static extern CacheIndex[] index
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern long spaceFree
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern long spaceOccupied
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // spaceFree on the low 32 bits of its terms.
        public static extern int spaceAvailable
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The low 32 bits of spaceOccupied.
        public static extern int spaceUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds; at most 12960000 (150 days): a larger value logs an error and is lowered.
        public static extern int expirationDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool ready
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}

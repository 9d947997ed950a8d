// One entry of the download cache's index.

namespace OrvikEngine
{
    public struct CacheIndex
    {
    }
}

// An asynchronous load from an asset bundle.

namespace OrvikEngine
{
    public sealed class AssetBundleRequest : AsyncOperation
    {
    }
}

// An asynchronous load from an asset bundle: yield it to wait, then read LoadedAsset.
using System;

namespace OrvikEngine
{
    public sealed class AssetBundleRequest : AsyncOperation
    {
#pragma warning disable 649
        // Written by the engine when it makes the request, in this order after the operation.
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;
#pragma warning restore 649

        AssetBundleRequest()
        {
        }

        // The bundle's load of the name and type, done again on each read.
        public Object LoadedAsset
        {
            get { return m_AssetBundle.Load(m_Path, m_Type); }
        }
    }
}

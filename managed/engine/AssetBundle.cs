// A downloaded bundle of assets: its assets by name (any letter case), in the background too,
// and unloading its files. Scripts get bundles from a download's assetBundle property.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class AssetBundle : Object
    {
        // Bundles are made by the engine only.
        AssetBundle()
        {
        }

        public extern Object mainAsset
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Contains(string name);

        public Object Load(string name)
        {
            return Load(name, typeof(Object));
        }

        // The first asset of the name of the type (a game object answers with its component of
        // the type as well); null when none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object Load(string name, Type type);

        // Loads the asset's dependencies in the background; the request's LoadedAsset gives the
        // asset. An empty name loads the main asset's.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AssetBundleRequest LoadAsync(string name, Type type);

        public Object[] LoadAll()
        {
            return LoadAll(typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object[] LoadAll(Type type);

        // Unloads the bundle's files and destroys the bundle; with unloadAllLoadedObjects the
        // assets already loaded from it go too, otherwise they stay alive on their own.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Unload(bool unloadAllLoadedObjects);
    }
}

// Assets of the player's resource folders, loaded by path (any letter case), filtered by type.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Resources
    {
        // Every loaded object of the type, assets included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object GetBuiltinResource(Type type, string path);

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        // The first asset at the path of the type (a game object answers with its component of the
        // type as well); null when none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        // Every asset of the type inside the folder ("" for all of them).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] LoadAll(string path, Type systemTypeInstance);

        // Always null in the player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object LoadAssetAtPath(string assetPath, Type type);

        // Starts unloading the assets nothing refers to; yield the operation to wait for the end.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}

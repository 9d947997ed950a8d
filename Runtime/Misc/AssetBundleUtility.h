// Asset-bundle extraction and loading: a finished web-stream download becomes an AssetBundle
// that owns the stream's files; assets load from it by name, in the background through the
// preload manager; a file's loaded objects can be unloaded with it.
//
// Threads: the main thread.
#pragma once

#include <string>

class AssetBundle;
class AsyncOperation;
class Object;
class WWW;

// Keeps a bundle made while the world plays across level loads. The level state is the
// player's, which sets this at start-up (InstallPlayerLevelHooks); unset, bundles are not kept.
void SetAssetBundleKeeper(void (*keep)(Object& bundle));

// The bundle of a finished download: the stream's files registered as memory streams, the
// bundle object read from the first file (path ID 1) or, for a stream without one (levels), a
// new empty bundle that owns the files. Every later call on the same download answers the same
// bundle. Null with one logged error, and nothing registered, when the download has no usable
// stream, the stream is no bundle, a file name is not a level or bundle file name inside the data
// folder ("BuildPlayer-" or "CustomAssetBundle" first, no empty, "." or ".." part), two names
// differ only in case, a name is one of the player's own files, or another bundle has a file of
// the same name loaded.
AssetBundle* ExtractAssetBundle(WWW& download);

// A background load of the named asset's dependencies (the main asset's for an empty name). The
// caller owns the returned reference. An unknown name, an asset already loaded or one without
// dependencies gives an operation that is already done.
AsyncOperation* LoadAssetBundleAsync(AssetBundle& bundle, const std::string& name);

// Deletes every loaded object of the file and forgets the file's objects.
void UnloadAssetBundle(const std::string& path);

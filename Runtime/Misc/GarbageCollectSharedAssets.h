// The unused-asset collection: a mark-and-sweep pass over every live engine object. Objects
// reachable through references from the scene's game objects, the managers, asset bundles,
// objects kept across level loads (hide flag 4) and objects whose managed wrappers scripts still
// hold are kept; every other loaded object is deleted. A deleted asset stays known to its file,
// so following a reference to it later loads it again. Nothing is loaded by the pass.
//
// The scripting host fills in the hooks: the managed heap is collected while engine wrappers are
// weak, so only wrappers that scripts still reference survive it; behaviours whose managed
// instance was collected get a new one and are read again from their file.
//
// Threads: main thread only. The marking reads the object table without its lock (the loading
// thread is idle or waiting for the main thread); the sweep holds the table lock and destroys
// what it took out of the table once it has released it.
#pragma once

class GameObject;
class Object;

struct UnusedAssetCollectionHooks
{
    // A full collection of the managed heap (its highest generation).
    void (*m_CollectManagedHeap)() = nullptr;
    // A script behaviour on a game object lost its managed instance: build a new one.
    void (*m_RecreateScriptInstance)(Object& behaviour) = nullptr;
    // An unused script behaviour without a game object: run its disable callbacks and answer
    // whether it may be deleted. Without a hook it may.
    bool (*m_ReleaseUnusedScriptObject)(Object& behaviour) = nullptr;
};

// Installed by the scripting host; the default hooks do nothing.
void SetUnusedAssetCollectionHooks(const UnusedAssetCollectionHooks& hooks);

// The whole pass. Prints "Unloading <n> unused Assets to reduce memory usage. Loaded Objects
// now: <m>." (n objects left the table during the pass, m remain), then lets the persistent
// manager close the serialized files nothing needs (its own line).
void GarbageCollectSharedAssets();

// Deletes the game object and its components without any hook, as the pass deletes unused
// scene objects.
void UnloadGameObjectAndComponents(GameObject& gameObject);

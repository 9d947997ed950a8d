// PersistentObjectLoader: what the object table and persistent references need of the
// persistent manager, which implements it and installs it when it starts. With none installed,
// dereferencing an ID is a table lookup only and nothing is ever loaded.
// Threads: as noted per operation; the installed loader lives until after the last object.
#pragma once

class Object;

class PersistentObjectLoader
{
public:
    // How MakeObjectUnpersistent treats the object's file.
    enum UnpersistMode
    {
        kKeepFileEntry = 0,    // only forget the ID's file mapping
        kDestroyFileEntry = 1, // also mark the object destroyed in its file's object table
    };

    virtual ~PersistentObjectLoader() {}
    // Main thread: the object of a positive instance ID, read from its file when not loaded yet;
    // null when no file provides it.
    virtual Object* LoadObject(int instanceID) = 0;
    // Other threads: reads the object on the calling thread and queues it for integration on the
    // main thread; null when no file provides it.
    virtual Object* ReadObjectThreaded(int instanceID) = 0;
    // Whether the loader could provide the ID.
    virtual bool IsObjectAvailable(int instanceID) = 0;
    // Forgets the ID's file mapping (main thread).
    virtual void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) = 0;
};

// Null uninstalls.
void SetPersistentObjectLoader(PersistentObjectLoader* loader);
PersistentObjectLoader* GetPersistentObjectLoader();

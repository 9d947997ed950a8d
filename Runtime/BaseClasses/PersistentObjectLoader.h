// PersistentObjectLoader: what the object table and persistent references need of the
// persistent manager, which implements it and installs it when it starts. With none installed,
// dereferencing an ID is a table lookup only and nothing is ever loaded.
// Threads: as noted per operation; the installed loader lives until after the last object.
#pragma once

class Object;

// A reference as a serialized file stores it: m_FileID 0 is the file itself, k its k-th
// external reference; m_PathID 0 is the null reference.
struct LocalSerializedObjectIdentifier
{
    int localSerializedFileIndex = 0;
    int localIdentifierInFile = 0;
};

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

    // Reference conversion for the file being read or written (the top of the current-file
    // stack); the caller holds the loader's lock through the surrounding read or write.
    // Path ID 0 or an unknown file ID gives 0; a new pair gets a new ID.
    virtual int FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier) = 0;
    // {0, 0} for 0 or an ID of no file; an object of a file the current file does not
    // reference yet adds an external reference to the current file.
    virtual LocalSerializedObjectIdentifier InstanceIdToFileAndPathId(int instanceID) = 0;
};

// The same conversions through the installed loader; with none installed every reference
// converts to 0 and {0, 0}.
void FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier, int& instanceID);
void InstanceIdToFileAndPathId(int instanceID, LocalSerializedObjectIdentifier& identifier);

// Null uninstalls.
void SetPersistentObjectLoader(PersistentObjectLoader* loader);
PersistentObjectLoader* GetPersistentObjectLoader();

// PersistentManager: the single owner of the serialized files and of the mapping between
// instance IDs and the objects stored in them. It numbers (stream index, path ID) pairs through
// its Remapper, converts references while objects are read or written, reads objects on demand
// on the main thread, registers memory streams and cached downloads, and unloads files. Files
// are known by stream index (an identifier's `serializedFileIndex`; the "PathID" of
// PathIDToPathName and PathIDToFileIdentifier); the subclass decides what names a stream
// (PathNamePersistentManager: its path). Where files lie and which may open is DataFolderPaths'
// call. One instance exists; it installs itself as the persistent-object loader and as the
// global manager when constructed, and uninstalls itself when destroyed.
//
// Objects read on the loading thread are made outside the object table and wait in the
// activation queue (ActivationQueue.h) until the main thread integrates them.
//
// Threads: the main thread (on-demand reads, integration, unloading, stream registration) and
// the loading thread (bulk loads, on-demand reads of references met while reading). Every
// object and stream operation takes `m_Mutex` for its whole run, so a main-thread read of a file
// object waits while a bulk load runs; the mutexes are recursive because reading an object may
// follow a reference and read another, and AfterLoad runs while `m_Mutex` is held.
// Lock order: `m_Mutex`, then the activation queue's mutex, then the object table's lock;
// `m_ExplicitStreamsMutex` is taken alone, inside `m_Mutex` or without it. A queue entry is
// appended and completed within one hold of `m_Mutex` by the thread that reads it, so any
// other thread that holds `m_Mutex` sees only completed entries.
#pragma once

#include "Runtime/BaseClasses/PersistentObjectLoader.h"
#include "Runtime/Serialize/ActivationQueue.h"
#include "Runtime/Serialize/DataFolderPaths.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Threads/Mutex.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Object;
class SerializedFile;

// The path of the engine's built-in resources file: opened with kOptionBuiltinResources.
const char* const kBuiltinResourcesPath = "library/orvik default resources";

class PersistentManager : public PersistentObjectLoader
{
public:
    // What the manager keeps per stream index: its file while it is open.
    struct StreamNameSpace
    {
        SerializedFile* m_File = nullptr; // owned; null when not open
        int m_HighestPathID = 0;          // the largest path ID seen in the file
        bool m_RefusalLogged = false;     // its file was refused for lying outside the data folder
    };

    // `options` is kept with the manager and not interpreted (0 in the player);
    // `cacheBlockCount` is the block count of the caches of disk files (2 in the player).
    PersistentManager(int options, int cacheBlockCount);
    // Under the mutex: deletes every open file and the remapper, then uninstalls.
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Path names. A stream index, once given to a name, is never reused.
    // The name's stream index; with `create` a new name gets the next index, else -1.
    // Takes the mutex and forwards to InsertPathNameInternal.
    virtual int InsertPathName(const std::string& path, bool create);
    // The subclass's lookup; the caller holds the mutex.
    virtual int InsertPathNameInternal(const std::string& path, bool create) = 0;
    // "" for an index no name has.
    virtual std::string PathIDToPathName(int streamIndex) = 0;
    // The external reference that names the stream in another file's list.
    virtual ExternalReference PathIDToFileIdentifier(int streamIndex) = 0;

    // Reference conversion for the current file (the top of the current-file stack); the
    // caller holds the mutex through the surrounding read or write. Path ID 0, an unknown
    // m_FileID, or no current file give 0 (the last also logs an assertion).
    int FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier) override;
    // {0, 0} for 0 and IDs of no file. An object of a file the current file does not reference
    // yet appends that file to the current file's external references: to its SerializedFile
    // when it is open, to the written list while it is being written (WriteFileScope).
    LocalSerializedObjectIdentifier InstanceIdToFileAndPathId(int instanceID) override;
    LocalSerializedObjectIdentifier
    GlobalToLocalSerializedFileIndexAndPathID(const SerializedObjectIdentifier& identifier);

    // The current-file stack: the file whose object is being read or written. A scope holds
    // the mutex and keeps the stream on top of the stack while it lives.
    class ActiveNameSpaceScope
    {
    public:
        ActiveNameSpaceScope(PersistentManager& manager, int streamIndex);
        ~ActiveNameSpaceScope();
        ActiveNameSpaceScope(const ActiveNameSpaceScope&) = delete;
        ActiveNameSpaceScope& operator=(const ActiveNameSpaceScope&) = delete;

    private:
        PersistentManager& m_Manager;
    };
    // The stream on top of the stack, -1 when it is empty.
    int GetActiveNameSpace();

    // Writing files whose objects reference each other and objects of other files (tools and
    // tests; the player only reads). While the scope lives it holds the mutex and `path` is the
    // current file: InstanceIdToFileAndPathId gives m_FileID 0 for the file's own objects and
    // numbers every other file on first sight, collecting its external reference in order.
    // Hand GetExternalReferences to the SerializedFileWriter of the file (its first entry is
    // m_FileID 1). A file open for reading at `path` is closed first, and while the scope lives
    // the stream does not open for reading. Objects made in memory get their place in the
    // file with MakeObjectPersistent before they are written.
    //
    //   PersistentManager::WriteFileScope scope(manager, "level0");
    //   ... serialize objects, converting references with InstanceIdToFileAndPathId ...
    //   for (const ExternalReference& reference : scope.GetExternalReferences())
    //       writer.AddExternalReference(reference);
    class WriteFileScope
    {
    public:
        WriteFileScope(PersistentManager& manager, const std::string& path);
        // Pops the file and forgets its name spaces, so that the file written is read afresh.
        ~WriteFileScope();
        WriteFileScope(const WriteFileScope&) = delete;
        WriteFileScope& operator=(const WriteFileScope&) = delete;

        int GetStreamIndex() const { return m_StreamIndex; }
        const std::vector<ExternalReference>& GetExternalReferences() const;

    private:
        PersistentManager& m_Manager;
        int m_StreamIndex;
    };

    // Objects.
    // Main thread: the loaded object, else the object read from its file and given AfterLoad
    // (mode 1) before the mutex is released; null for IDs of no file or files that do not open.
    Object* LoadObject(int instanceID) override;
    // A completed object of the activation queue is taken out and integrated (entered in the
    // table, AfterLoad mode 3) instead. Any other thread only queues completed entries (see the
    // lock rules above); an entry found unfinished is our bug: it is reported with "Internal
    // thread activation error. Activating object that has not been fully thread loaded." and
    // answered null rather than read a second time under the same ID.
    //
    // Loading thread: the object as ReadObjectThreaded makes it (creation mode 1, kept out of the
    // table), appended to the activation queue and to the on-demand set of the current bulk
    // load, its loading-thread hook run. An ID already queued answers the queued object
    // (finished or not: a reference back to an object being read); an ID already in the table
    // answers that object. Null for IDs of no file or files that do not open. Persistent unless
    // the ID lies in an active reservation.
    Object* ReadObjectThreaded(int instanceID) override;
    // Queued for activation or read on demand during the current bulk load; else whether
    // LoadObject could make the object: its file opens, holds the path ID undestroyed, and its
    // class can be made.
    bool IsObjectAvailable(int instanceID) override;
    // Nothing for a loaded object that is not persistent. Otherwise forgets the ID's mapping,
    // first marking the object destroyed in its file (opened when needed) with
    // kDestroyFileEntry, and clears a loaded object's persistent flag.
    void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override;
    // Gives an existing (typically run-time) ID the place (path, pathID), so that references to
    // it are written as that place; a loaded object becomes persistent. False (logged) when the
    // ID or the place is mapped elsewhere, or for ID 0 or path ID 0.
    bool MakeObjectPersistent(int instanceID, const std::string& path, int pathID);
    // Reads the object's data again into the same object and runs AfterLoad (mode 1). False
    // with an error when the object is not from a file or its file or entry cannot be found.
    bool ReloadFromDisk(Object* object);
    // The place's ID (the path is entered when new); 0 for path ID 0.
    int GetInstanceIDFromPathAndFileID(const std::string& path, int pathID);
    // -1 when the file does not open or lacks the path ID.
    int GetClassIDFromPathAndFileID(const std::string& path, int pathID);
    // The path of the ID's file, "" when it is not from a file.
    std::string GetPathName(int instanceID);
    // The IDs of the file's objects that are currently loaded.
    void GetLoadedInstanceIDsAtPath(const std::string& path, std::set<int>& instanceIDs);

    // Streams.
    // The stream's file, opened when it is not open yet (with the resource images found next
    // to it and its external references entered as name spaces); null when the index has no
    // name, nothing exists at the path, the file does not open, or it is being written. A
    // failed open leaves the stream unopened, so the next access tries again.
    SerializedFile* LoadStream(int streamIndex);
    // The file that holds the ID's object, opened; null for an ID of no file or a file that
    // does not open. Under m_Mutex.
    SerializedFile* OpenFileOf(int instanceID, SerializedObjectIdentifier& identifier);
    // LoadStream of the path's index (entered when new).
    SerializedFile* GetSerializedFile(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    // Registered with LoadMemoryStream or LoadExternalStream and not unloaded since.
    bool IsExplicitlyLoaded(const std::string& path);
    // Registers a file living at `baseOffset` in caller-owned memory blocks (a file of a web
    // stream or asset bundle), which must outlive the stream. False when it does not open, and
    // (with the assertion "Tryng to load a stream which is already loaded.") when the path's
    // stream is already open, which stays as it was.
    bool LoadMemoryStream(const std::string& path, const std::vector<uint8_t*>& blocks, uint32_t baseOffset,
                          int streamLength);
    // Registers a file of the download cache at `absolutePath` under `path`. False when nothing
    // is there, it does not open, or the stream is already open (refused as above).
    bool LoadExternalStream(const std::string& path, const std::string& absolutePath);
    // Closes the path's file when it is open; its IDs stay valid and reopen the file on access.
    void UnloadStream(const std::string& path);
    // Closes every open file except memory streams and cached downloads and prints
    // "Unloading <closed> Unused Serialized files (Serialized files now loaded: <kept> / Dirty
    // serialized files: 0)".
    void UnloadUnusedSerializedFiles();
    // Drops every ID of the file; false when the path has no stream index.
    bool ForgetObjectsOfFile(const std::string& path);
    // DataFolderPaths::SetRemap and ToAbsolutePath under the mutex.
    void SetPathRemap(const std::string& path, const std::string& absolutePath);
    std::string RemapToAbsolutePath(const std::string& path);
    // Holds the mutex across several registrations (a web stream registering its files).
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Threaded loading.
    // Loading thread: reads the objects of a whole file into the activation queue, in order.
    // `count` -1 reads every object the file holds that the factory can make (`pathIDs` and
    // `instanceIDs` may then be null). With `preallocate` the file gets a reserved block of IDs
    // (path ID p becomes base + 2 * p, base 2 more than the highest file ID so far) that needs no
    // map entries, its objects are not persistent, and the block is forgotten by the remapper
    // when the call ends; otherwise IDs come from the remapper and IDs already queued or loaded
    // are skipped (set to 0 in `instanceIDs`). Objects read on demand meanwhile are not read
    // again. `instanceIDs` receives the ID of each path ID. 0 on success, 1 when the file does
    // not open.
    int LoadFileCompletelyThreaded(const std::string& path, const int* pathIDs, int* instanceIDs, int count,
                                   bool preallocate);
    // Loading thread: reads the listed objects into the activation queue, skipping IDs already
    // queued or loaded, IDs of no file and files that do not open.
    void LoadObjectsThreaded(const int* instanceIDs, int count);
    // Main thread, once per frame: ActivationQueue::IntegrateWithinBudget; the unfinished front
    // entry it stops at waits for the next frame.
    void IntegrateThreadedObjects(float budgetSeconds) { m_ActivationQueue.IntegrateWithinBudget(budgetSeconds); }
    // Main thread, after a load operation ended: ActivationQueue::IntegrateAll under the mutex.
    void IntegrateAllThreadedObjects();
    // Loading thread: ActivationQueue::WaitForIntegration.
    void WaitForThreadedIntegration() { m_ActivationQueue.WaitForIntegration(); }
    bool HasThreadedObjectsToIntegrate() { return m_ActivationQueue.HasObjects(); }
    // Objects wait and integration is allowed: IntegrateThreadedObjects has work now.
    bool CanIntegrateThreadedObjects() { return m_ActivationQueue.CanIntegrate(); }
    // The event signalled whenever objects become ready for the main thread to integrate (the
    // main thread's waits for the loading thread sleep on it); null for none. Answers the
    // previous one. The event must outlive its registration.
    ThreadEvent* SetIntegrationReadyEvent(ThreadEvent* event) { return m_ActivationQueue.SetReadyEvent(event); }
    // Tests: called on the main thread for each thread-loaded object integrated one by one (by
    // IntegrateThreadedObjects or LoadObject), after its AfterLoad and while it still counts as
    // being integrated. Null removes it.
    typedef ActivationQueue::IntegrationHook IntegrationHook;
    void SetIntegrationHookForTests(IntegrationHook hook) { m_ActivationQueue.SetIntegrationHookForTests(hook); }
    // Entries in the activation queue (tests and diagnostics).
    int GetThreadedObjectsToIntegrateCount() { return m_ActivationQueue.GetCount(); }

    // Once the global managers are loaded: file IDs continue from at least 10002, run-time IDs
    // from at most -10002.
    void RaiseInstanceIDBounds();

    // The remapper; callers hold the mutex.
    Remapper& GetRemapper() { return *m_Remapper; }

protected:
    // For InsertPathNameInternal: appends an unopened stream with empty name spaces and answers
    // its index.
    int AddStreamEntry();

private:
    typedef std::vector<std::pair<int, int>> IndexMap; // sorted by first

    // Loading-thread read of one object of an open stream into a new queue entry; the caller
    // holds m_Mutex.
    Object* ReadThreadedEntry(SerializedFile& file, int streamIndex, int pathID, int instanceID, bool isPersistent);
    // The loading thread's read loop of both bulk loads; the caller holds m_Mutex. IDs already
    // queued or loaded are set to 0 and skipped, as are those read on demand meanwhile (the
    // on-demand set is cleared at the end). With `file`, the IDs are those of `pathIDs` in that
    // open stream and persistent unless `preallocated` reserved them; without, each ID is read
    // from its own file (skipped when it has none or that does not open), persistent.
    void ReadObjectsThreaded(int* instanceIDs, int count, SerializedFile* file, int streamIndex, const int* pathIDs,
                             bool preallocated);

    bool IsValidStreamIndex(int streamIndex) const;
    // False, logged once per stream, when DataFolderPaths refuses the stream's file.
    bool IsStreamFileAllowed(int streamIndex, const std::string& path, const std::string& absolutePath);
    // Takes an opened file for the stream and enters its external references; a reference
    // DataFolderPaths::IsExternalPathAllowed refuses gets no stream (logged), so references
    // through it read null.
    void AddStreamFile(int streamIndex, SerializedFile* file);
    // Deletes the stream's file and forgets its name spaces and explicit registration.
    void CloseStream(int streamIndex);
    bool IsStreamBeingWritten(int streamIndex) const;
    bool RefuseOpenStream(int streamIndex);
    void AddExplicitStream(const std::string& path);
    void RemoveExplicitStream(const std::string& path);

    std::vector<StreamNameSpace> m_Streams;
    // Per stream: global stream index -> m_FileID in that file, and the inverse.
    std::vector<IndexMap> m_GlobalToLocal;
    std::vector<IndexMap> m_LocalToGlobal;
    Remapper* m_Remapper;
    DataFolderPaths m_Paths;
    int m_Options;
    int m_CacheBlockCount;
    std::vector<int> m_ActiveNameSpace;
    // Lower-cased paths of the streams registered explicitly; under m_ExplicitStreamsMutex.
    std::set<std::string> m_ExplicitStreams;
    // Streams being written and the external references collected for each.
    std::map<int, std::vector<ExternalReference>> m_WrittenExternals;

    Mutex m_Mutex;
    Mutex m_ExplicitStreamsMutex;
    ActivationQueue m_ActivationQueue;
};

// The manager, which must exist.
PersistentManager& GetPersistentManager();
// The manager, or null before it is made and after it is destroyed.
PersistentManager* GetPersistentManagerPtr();

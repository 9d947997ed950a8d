// The persistent manager: stream ownership, reference conversion and the current-file stack, and
// the object reads that need them (on the main thread, and on the loading thread into the
// activation queue). See PersistentManager.h for the threading rules and lock order.
#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace
{
// Owns the open serialized files and converts between the file-relative references stored in them
// and instance IDs. A path becomes a stream index; the index selects a file and two sorted tables
// that map its local file numbers to stream indices and back; the remapper ties stream index and
// path ID to an instance ID. Loading an object finds its identifier, opens the stream on demand,
// then reads with that stream on top of the current-file stack, because conversions use the top
// entry. Methods call one another with m_Mutex held and lock it again, so it has to be recursive.
PersistentManager* s_PersistentManager = nullptr;

const int kCacheBlockSize = 16384;
const char* const kActivationError =
    "Internal thread activation error. Activating object that has not been fully thread loaded.";
const char* const kStreamAlreadyLoaded = "Tryng to load a stream which is already loaded.";

// Sorted vector maps of stream indices.
typedef std::vector<std::pair<int, int>> IndexMap;

IndexMap::iterator LowerBound(IndexMap& map, int key)
{
    // Finds the first entry whose key is not less than the wanted one, which is also the place
    // where a missing key must be inserted to keep the map sorted.
    return std::lower_bound(map.begin(), map.end(), key,
                            [](const std::pair<int, int>& entry, int k) { return entry.first < k; });
}

// The result points into the vector, so it holds only until the next insert or clear of that map;
// callers copy the value at once.
const int* FindIndex(IndexMap& map, int key)
{
    IndexMap::iterator found = LowerBound(map, key);
    return found != map.end() && found->first == key ? &found->second : nullptr;
}

void SetIndex(IndexMap& map, int key, int value)
{
    // A key that is already present gets the new value, so a later call wins and a key has one
    // entry at most.
    IndexMap::iterator found = LowerBound(map, key);
    if (found != map.end() && found->first == key)
        found->second = value;
    else
        map.insert(found, std::make_pair(key, value));
}

} // namespace

PersistentManager& GetPersistentManager()
{
    ORVIK_ASSERT(s_PersistentManager != nullptr);
    return *s_PersistentManager;
}

// Null before the manager is constructed and after it is destroyed, where GetPersistentManager
// asserts instead.
PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

PersistentManager::PersistentManager(int options, int cacheBlockCount)
    : m_Remapper(new Remapper()), m_Options(options), m_CacheBlockCount(cacheBlockCount)
{
    // One manager at a time: the destructor clears the pointer, after which another may be
    // constructed.
    ORVIK_ASSERT(s_PersistentManager == nullptr);
    s_PersistentManager = this;
    SetPersistentObjectLoader(this);
}

PersistentManager::~PersistentManager()
{
    {
        // The inner block releases the mutex before the global pointers are cleared.
        Mutex::AutoLock lock(m_Mutex);
        for (StreamNameSpace& stream : m_Streams)
        {
            delete stream.m_File;
            stream.m_File = nullptr;
        }
        delete m_Remapper;
        m_Remapper = nullptr;
        m_ActivationQueue.DeleteQueuedObjects();
    }
    // Another loader may have been installed since; it is left in place.
    if (GetPersistentObjectLoader() == this)
        SetPersistentObjectLoader(nullptr);
    if (s_PersistentManager == this)
        s_PersistentManager = nullptr;
}

int PersistentManager::InsertPathName(const std::string& path, bool create)
{
    Mutex::AutoLock lock(m_Mutex);
    return InsertPathNameInternal(path, create);
}

// The three tables grow together, one row per stream, so one index is valid in all of them. Growth
// can move the rows, so a reference into them must not be kept across this call. The caller holds
// m_Mutex.
int PersistentManager::AddStreamEntry()
{
    m_Streams.push_back(StreamNameSpace());
    m_GlobalToLocal.push_back(IndexMap());
    m_LocalToGlobal.push_back(IndexMap());
    return static_cast<int>(m_Streams.size()) - 1;
}

bool PersistentManager::IsValidStreamIndex(int streamIndex) const
{
    return streamIndex >= 0 && streamIndex < static_cast<int>(m_Streams.size());
}

// Reference conversion

int PersistentManager::FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier)
{
    Mutex::AutoLock lock(m_Mutex);
    // Path ID 0 is the null reference. Testing it first lets a null convert even when there is no
    // current file.
    if (identifier.localIdentifierInFile == 0)
        return 0;
    const int current = GetActiveNameSpace();
    if (!IsValidStreamIndex(current))
    {
        AssertString("Converting a file reference without a current file");
        return 0;
    }
    // File number 0 means the file that holds the reference, so it needs no table lookup.
    int streamIndex = current;
    if (identifier.localSerializedFileIndex != 0)
    {
        // A number without an entry, such as that of an external reference refused in
        // AddStreamFile, becomes the null reference.
        const int* global = FindIndex(m_LocalToGlobal[current], identifier.localSerializedFileIndex);
        if (!global)
            return 0;
        streamIndex = *global;
    }
    return m_Remapper->GetOrCreateInstanceID(streamIndex, identifier.localIdentifierInFile);
}

LocalSerializedObjectIdentifier PersistentManager::InstanceIdToFileAndPathId(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    // A null or unmapped ID yields a default identifier, before the current file is asked for.
    if (instanceID == 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return LocalSerializedObjectIdentifier();
    return GlobalToLocalSerializedFileIndexAndPathID(identifier);
}

LocalSerializedObjectIdentifier
PersistentManager::GlobalToLocalSerializedFileIndexAndPathID(const SerializedObjectIdentifier& identifier)
{
    Mutex::AutoLock lock(m_Mutex);
    LocalSerializedObjectIdentifier local;
    const int current = GetActiveNameSpace();
    if (!IsValidStreamIndex(current))
    {
        AssertString("Converting a file reference without a current file");
        return local;
    }
    // A stream that the current file already refers to keeps its number, and the file itself is
    // found here as 0.
    if (const int* fileID = FindIndex(m_GlobalToLocal[current], identifier.serializedFileIndex))
    {
        local.localSerializedFileIndex = *fileID;
        local.localIdentifierInFile = identifier.pathID;
        return local;
    }

    int referenceCount = 0;
    const ExternalReference reference = PathIDToFileIdentifier(identifier.serializedFileIndex);
    // A file being written collects its references in m_WrittenExternals; otherwise they are
    // appended to the open file's own list.
    std::map<int, std::vector<ExternalReference>>::iterator written = m_WrittenExternals.find(current);
    if (written != m_WrittenExternals.end())
    {
        written->second.push_back(reference);
        referenceCount = static_cast<int>(written->second.size());
    }
    else if (SerializedFile* file = m_Streams[current].m_File)
    {
        file->AddExternalReference(reference);
        referenceCount = static_cast<int>(file->GetExternalReferences().size());
    }
    else
    {
        AssertString("The current file is neither open nor being written");
        return local;
    }
    // The number is the list size after the append, so it counts from 1: with two references
    // listed, the next becomes 3. Storing both directions makes the next conversion to this stream
    // reuse the number instead of appending a duplicate.
    SetIndex(m_GlobalToLocal[current], identifier.serializedFileIndex, referenceCount);
    SetIndex(m_LocalToGlobal[current], referenceCount, identifier.serializedFileIndex);
    local.localSerializedFileIndex = referenceCount;
    local.localIdentifierInFile = identifier.pathID;
    return local;
}

// The current-file stack

PersistentManager::ActiveNameSpaceScope::ActiveNameSpaceScope(PersistentManager& manager, int streamIndex)
    : m_Manager(manager)
{
    // The mutex stays locked for the life of the scope, so another thread can neither convert
    // against this stream nor change the stack in between.
    m_Manager.m_Mutex.Lock();
    m_Manager.m_ActiveNameSpace.push_back(streamIndex);
}

PersistentManager::ActiveNameSpaceScope::~ActiveNameSpaceScope()
{
    // The pop comes before the unlock because the stack is guarded by the mutex.
    m_Manager.m_ActiveNameSpace.pop_back();
    m_Manager.m_Mutex.Unlock();
}

int PersistentManager::GetActiveNameSpace()
{
    Mutex::AutoLock lock(m_Mutex);
    // The -1 for an empty stack fails IsValidStreamIndex, which is how the converters notice that
    // no file is current.
    return m_ActiveNameSpace.empty() ? -1 : m_ActiveNameSpace.back();
}

PersistentManager::WriteFileScope::WriteFileScope(PersistentManager& manager, const std::string& path)
    : m_Manager(manager)
{
    // Locked by hand because the destructor unlocks it: the whole write runs under the mutex.
    m_Manager.m_Mutex.Lock();
    m_StreamIndex = m_Manager.InsertPathName(path, true);
    // The file on disk is about to be replaced: what was read of it no longer names its
    // references.
    m_Manager.CloseStream(m_StreamIndex);
    // Indexing creates the entry if there is none, and its mere presence marks the stream as being
    // written. LoadStream and RefuseOpenStream then decline to open it.
    m_Manager.m_WrittenExternals[m_StreamIndex].clear();
    // Number 0 is reserved for the file itself, so references between its own objects are not
    // listed as external.
    SetIndex(m_Manager.m_GlobalToLocal[m_StreamIndex], m_StreamIndex, 0);
    SetIndex(m_Manager.m_LocalToGlobal[m_StreamIndex], 0, m_StreamIndex);
    m_Manager.m_ActiveNameSpace.push_back(m_StreamIndex);
}

PersistentManager::WriteFileScope::~WriteFileScope()
{
    // Scopes must end in the reverse order of their creation, or the pop would remove another
    // scope's stream.
    ORVIK_ASSERT(!m_Manager.m_ActiveNameSpace.empty() && m_Manager.m_ActiveNameSpace.back() == m_StreamIndex);
    m_Manager.m_ActiveNameSpace.pop_back();
    // Ends the written state, so the stream can be opened again. The tables are emptied as well,
    // since AddStreamFile rebuilds them from the reference list of the file it attaches.
    m_Manager.m_WrittenExternals.erase(m_StreamIndex);
    m_Manager.m_GlobalToLocal[m_StreamIndex].clear();
    m_Manager.m_LocalToGlobal[m_StreamIndex].clear();
    m_Manager.m_Mutex.Unlock();
}

// The list grows while references are converted, so it is complete only after the last object is
// written. The returned reference dies with the scope.
const std::vector<ExternalReference>& PersistentManager::WriteFileScope::GetExternalReferences() const
{
    return m_Manager.m_WrittenExternals[m_StreamIndex];
}

bool PersistentManager::IsStreamBeingWritten(int streamIndex) const
{
    // Tests for the entry, not its contents: a file without external references counts as being
    // written too.
    return m_WrittenExternals.count(streamIndex) != 0;
}

// Objects

Object* PersistentManager::LoadObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    // Already loaded (for example read while following a reference): a second read would make a
    // second object under the same ID.
    if (Object* loaded = LookupObjectByInstanceId(instanceID))
        return loaded;

    Object* queuedObject = nullptr;
    // The loading thread may have read the object already. Taking it from the queue avoids a
    // second read and finishes its integration here.
    switch (m_ActivationQueue.Take(instanceID, queuedObject))
    {
    case ActivationQueue::kUnfinished:
        // The reading thread completes its entries before it lets go of m_Mutex, which this
        // thread holds now. Reading the object again would give its ID a second object.
        AssertString(kActivationError);
        return nullptr;
    case ActivationQueue::kTaken:
        if (queuedObject)
            m_ActivationQueue.FinishIntegration(*queuedObject);
        // The answer comes from the ID lookup, so a taken entry without an object does not by
        // itself yield one.
        return LookupObjectByInstanceId(instanceID);
    case ActivationQueue::kNotQueued:
        break;
    }

    SerializedObjectIdentifier identifier;
    SerializedFile* file = OpenFileOf(instanceID, identifier);
    if (!file)
        return nullptr;

    Object* object = nullptr;
    bool didTypeTreeChange = false;
    {
        // Makes the object's file current, so the references read from it are resolved through
        // that file's tables.
        ActiveNameSpaceScope scope(*this, identifier.serializedFileIndex);
        file->ReadObject(identifier.pathID, instanceID, kCreateObjectDefault, true, didTypeTreeChange, object);
    }
    // Runs after the scope has closed, so this stream is no longer on top of the stack, though
    // m_Mutex is still held.
    if (object)
        CheckConsistencyAndAfterLoad(*object, kAfterLoadFromFile);
    return object;
}

// Answers without creating the object, but it may open the file to do so. Objects that are queued
// or loaded on demand count as available before any file is looked at.
bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_ActivationQueue.IsQueuedOrLoadedOnDemand(instanceID))
        return true;
    SerializedObjectIdentifier identifier;
    SerializedFile* file = OpenFileOf(instanceID, identifier);
    if (!file || !file->IsAvailable(identifier.pathID))
        return false;
    const ClassInfo* info = FindClassInfo(static_cast<int16_t>(file->GetClassID(identifier.pathID)));
    // An unknown class, an abstract one or one without a factory cannot be instantiated, so its
    // data in the file does not count.
    return info && !info->m_IsAbstract && info->m_Factory;
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, UnpersistMode mode)
{
    Mutex::AutoLock lock(m_Mutex);
    Object* object = LookupObjectByInstanceId(instanceID);
    // Only a loaded object that is already not persistent ends the call here. An object that is
    // not loaded goes on, because its mapping and file entry may still have to go.
    if (object && !object->IsPersistent())
        return;
    SerializedObjectIdentifier identifier;
    if (m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        // Any mode but kKeepFileEntry also destroys the entry in the file, opening the stream if
        // needed. A stream that cannot be opened does not stop the mapping from being removed.
        if (mode != kKeepFileEntry)
        {
            if (SerializedFile* file = LoadStream(identifier.serializedFileIndex))
                file->DestroyObject(identifier.pathID);
        }
        m_Remapper->RemoveInstanceID(instanceID);
    }
    if (object)
        object->SetIsPersistent(false);
}

bool PersistentManager::MakeObjectPersistent(int instanceID, const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (instanceID == 0 || pathID == 0)
    {
        ErrorString("Cannot place instance ID " + std::to_string(instanceID) + " at path ID " + std::to_string(pathID) +
                    " of \"" + path + "\": 0 is the null reference");
        return false;
    }
    SerializedObjectIdentifier identifier;
    // The path is registered if it is new; no file is opened and none has to exist yet.
    identifier.serializedFileIndex = InsertPathName(path, true);
    identifier.pathID = pathID;
    // The object is marked persistent only once the mapping is accepted, so a refusal leaves its
    // flag as it was.
    if (!m_Remapper->SetupRemapping(instanceID, identifier))
        return false;
    if (Object* object = LookupObjectByInstanceId(instanceID))
        object->SetIsPersistent(true);
    return true;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    // The null test must come first, since the ID is taken from the object.
    if (!object || !m_Remapper->InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = LoadStream(identifier.serializedFileIndex);
    if (!file || !file->IsAvailable(identifier.pathID))
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    bool didTypeTreeChange = false;
    {
        ActiveNameSpaceScope scope(*this, identifier.serializedFileIndex);
        // Passes the existing object and its own ID, unlike LoadObject, which starts from a null
        // object.
        file->ReadObject(identifier.pathID, object->GetInstanceID(), kCreateObjectDefault, true, didTypeTreeChange,
                         object);
    }
    CheckConsistencyAndAfterLoad(*object, kAfterLoadFromFile);
    return true;
}

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (pathID == 0)
        return 0;
    // Hands out an ID without opening the file or checking that the object exists, so a later
    // LoadObject on it can still return null.
    return m_Remapper->GetOrCreateInstanceID(InsertPathName(path, true), pathID);
}

// Opens the stream if it is closed. The result is -1 when the file cannot be opened or has no such
// object.
int PersistentManager::GetClassIDFromPathAndFileID(const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(path);
    if (!file || !file->IsAvailable(pathID))
        return -1;
    return static_cast<int16_t>(file->GetClassID(pathID)); // as the reader makes the object
}

std::string PersistentManager::GetPathName(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return std::string();
    return PathIDToPathName(identifier.serializedFileIndex);
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const std::string& path, std::set<int>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    // Asking about an unknown path must not register it; the set is then left unchanged.
    const int streamIndex = InsertPathName(path, false);
    if (streamIndex >= 0)
        m_Remapper->GetAllLoadedObjectsAtIndex(streamIndex, instanceIDs);
}

// Streams

SerializedFile* PersistentManager::LoadStream(int streamIndex)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!IsValidStreamIndex(streamIndex))
        return nullptr;
    // An open stream is returned as it is, so a changed path remap has no effect until the stream
    // is closed.
    if (m_Streams[streamIndex].m_File)
        return m_Streams[streamIndex].m_File;
    // Reading a file while it is written would mix its old references into the new ones.
    if (IsStreamBeingWritten(streamIndex))
        return nullptr;
    const std::string path = PathIDToPathName(streamIndex);
    if (path.empty())
        return nullptr;
    const std::string absolutePath = RemapToAbsolutePath(path);
    if (!IsFilePresent(absolutePath))
        return nullptr;
    // Follows the presence test, so a missing file fails quietly and only an existing one can log
    // a refusal.
    if (!IsStreamFileAllowed(streamIndex, path, absolutePath))
        return nullptr;

    const uint32_t options = CompareIgnoreCase(path.c_str(), kBuiltinResourcesPath) == 0 ? kOptionBuiltinResources : 0;
    ResourceImage* images[kResourceImageCount] = {};
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        // A companion image is named after the file plus a dot and its suffix. Each one is
        // optional, and its slot stays null when it is absent or not allowed.
        const std::string imagePath = absolutePath + "." + kResourceImageSuffixes[i];
        if (IsFilePresent(imagePath) && IsStreamFileAllowed(-1, path, imagePath))
            images[i] = new ResourceImage(imagePath, i == kStreamingResourceImage);
    }
    SerializedFile* file = new SerializedFile();
    if (!file->InitializeRead(absolutePath, images, kCacheBlockSize, m_CacheBlockCount, options))
    {
        delete file;
        return nullptr;
    }
    // Attached only after a successful read, so a failed open leaves the stream closed and a later
    // call tries again.
    AddStreamFile(streamIndex, file);
    return file;
}

bool PersistentManager::IsStreamFileAllowed(int streamIndex, const std::string& path, const std::string& absolutePath)
{
    std::string realPath;
    if (m_Paths.IsFileAllowed(path, absolutePath, realPath))
        return true;
    // Each access asks again: log once per stream (a companion image logs with its own open).
    if (streamIndex < 0 || !m_Streams[streamIndex].m_RefusalLogged)
        ErrorString("Not opening \"" + path + "\": \"" + absolutePath + "\" is \"" + realPath +
                    "\", outside the data folder");
    // An index of -1 stands for a companion image, which has no stream entry to remember the
    // refusal in.
    if (streamIndex >= 0)
        m_Streams[streamIndex].m_RefusalLogged = true;
    return false;
}

// Maps the ID to its identifier and opens that stream on demand. Callers use the identifier only
// after a non-null result, because an unmapped ID has none.
SerializedFile* PersistentManager::OpenFileOf(int instanceID, SerializedObjectIdentifier& identifier)
{
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    return LoadStream(identifier.serializedFileIndex);
}

void PersistentManager::AddStreamFile(int streamIndex, SerializedFile* file)
{
    m_Streams[streamIndex].m_File = file;
    // InsertPathName may grow the stream tables: index them afresh on every step.
    const std::vector<ExternalReference>& externals = file->GetExternalReferences();
    for (size_t k = 0; k < externals.size(); ++k)
    {
        // A refused reference still uses up its number, since files store positions in this list.
        // With the second of three refused, the others stay 1 and 3, and a reference through 2
        // resolves to null.
        if (!DataFolderPaths::IsExternalPathAllowed(externals[k].m_PathName))
        {
            ErrorString("External reference \"" + externals[k].m_PathName + "\" in \"" + file->GetPathName() +
                        "\" points outside the data folder: its objects are not loaded");
            continue;
        }
        const int global = InsertPathName(externals[k].m_PathName, true);
        const int local = static_cast<int>(k) + 1;
        // If two references name the same stream, both numbers lead to it, while the way back
        // yields the later one.
        SetIndex(m_GlobalToLocal[streamIndex], global, local);
        SetIndex(m_LocalToGlobal[streamIndex], local, global);
    }
    // Set after the loop so that 0 wins even if the file lists itself among its external
    // references.
    SetIndex(m_GlobalToLocal[streamIndex], streamIndex, 0);
    SetIndex(m_LocalToGlobal[streamIndex], 0, streamIndex);
    // Keeps the larger value, so reopening a file with fewer objects does not lower it.
    m_Streams[streamIndex].m_HighestPathID = std::max(m_Streams[streamIndex].m_HighestPathID, file->GetHighestID());
}

// Deletes the file and the tables that depend on it, but keeps the stream index and the remapper's
// instance IDs, so LoadStream can open the stream again later. The caller holds m_Mutex and passes
// a valid index.
void PersistentManager::CloseStream(int streamIndex)
{
    StreamNameSpace& stream = m_Streams[streamIndex];
    if (!stream.m_File)
        return;
    delete stream.m_File;
    stream.m_File = nullptr;
    m_GlobalToLocal[streamIndex].clear();
    m_LocalToGlobal[streamIndex].clear();
    // Done for each closed stream; for one that was not added explicitly the erase has no effect.
    RemoveExplicitStream(PathIDToPathName(streamIndex));
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    // Registers an unknown path even when no file can then be opened for it.
    return LoadStream(InsertPathName(path, true));
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int streamIndex = InsertPathName(path, false);
    return streamIndex >= 0 && m_Streams[streamIndex].m_File != nullptr;
}

bool PersistentManager::IsExplicitlyLoaded(const std::string& path)
{
    // Uses its own mutex, so the question does not wait for a load that holds m_Mutex. Code that
    // needs both takes m_Mutex first, as CloseStream does.
    Mutex::AutoLock lock(m_ExplicitStreamsMutex);
    return m_ExplicitStreams.count(ToLowerString(path)) != 0;
}

void PersistentManager::AddExplicitStream(const std::string& path)
{
    Mutex::AutoLock lock(m_ExplicitStreamsMutex);
    // Lower-cased as in the lookup and the removal, so the spelling of the path does not matter.
    m_ExplicitStreams.insert(ToLowerString(path));
}

void PersistentManager::RemoveExplicitStream(const std::string& path)
{
    Mutex::AutoLock lock(m_ExplicitStreamsMutex);
    m_ExplicitStreams.erase(ToLowerString(path));
}

bool PersistentManager::RefuseOpenStream(int streamIndex)
{
    // Opening a second file over an open stream would lose the first (and every reference
    // its objects resolve through it).
    if (!m_Streams[streamIndex].m_File && !IsStreamBeingWritten(streamIndex))
        return false;
    AssertString(kStreamAlreadyLoaded);
    return true;
}

bool PersistentManager::LoadMemoryStream(const std::string& path, const std::vector<uint8_t*>& blocks,
                                         uint32_t baseOffset, int streamLength)
{
    Mutex::AutoLock lock(m_Mutex);
    const int streamIndex = InsertPathName(path, true);
    // Checked before the new file is made, so a refusal leaves the open stream untouched.
    if (RefuseOpenStream(streamIndex))
        return false;
    SerializedFile* file = new SerializedFile();
    if (!file->InitializeMemory(RemapToAbsolutePath(path), blocks, baseOffset, streamLength, kOptionSerializedFile))
    {
        delete file;
        return false;
    }
    AddStreamFile(streamIndex, file);
    // Marked explicit last, so a failed initialization leaves no entry behind.
    AddExplicitStream(path);
    return true;
}

bool PersistentManager::LoadExternalStream(const std::string& path, const std::string& absolutePath)
{
    Mutex::AutoLock lock(m_Mutex);
    const int streamIndex = InsertPathName(path, true);
    if (RefuseOpenStream(streamIndex))
        return false;
    if (!IsFilePresent(absolutePath))
        return false;
    // All slots stay null: companion images are not looked for here, unlike in LoadStream.
    ResourceImage* images[kResourceImageCount] = {};
    SerializedFile* file = new SerializedFile();
    if (!file->InitializeRead(absolutePath, images, kCacheBlockSize, m_CacheBlockCount, kOptionSerializedFile))
    {
        delete file;
        return false;
    }
    // The mark makes UnloadUnusedSerializedFiles keep the file open.
    file->SetIsCachedDownload(true);
    AddStreamFile(streamIndex, file);
    AddExplicitStream(path);
    return true;
}

void PersistentManager::UnloadStream(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    // An unknown path is ignored rather than registered.
    const int streamIndex = InsertPathName(path, false);
    if (streamIndex >= 0)
        CloseStream(streamIndex);
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].m_File;
        if (!file)
            continue;
        // LoadStream reopens a stream from its path alone, which knows neither the memory blocks
        // nor the absolute path given to LoadExternalStream. These streams therefore stay open
        // until they are unloaded by name.
        if (file->IsMemoryStream() || file->IsCachedDownload())
        {
            ++kept;
            continue;
        }
        // The stream entry remains, so the loop index stays valid and the next access reopens the
        // file.
        CloseStream(static_cast<int>(i));
        ++closed;
    }
    ConsolePrintf(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", closed,
        kept, 0);
}

bool PersistentManager::ForgetObjectsOfFile(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int streamIndex = InsertPathName(path, false);
    if (streamIndex < 0)
        return false;
    std::vector<int> forgotten;
    // Removes the stream's ID mappings while an open file stays open. The list of removed IDs is
    // required by the call but not used here.
    m_Remapper->RemoveCompleteSerializedFileIndex(streamIndex, forgotten);
    // True means that the path is known, even if it had no mappings to remove.
    return true;
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& absolutePath)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Paths.SetRemap(path, absolutePath);
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Paths.ToAbsolutePath(path);
}

void PersistentManager::RaiseInstanceIDBounds()
{
    // The free function differs from this method in the spelling of Id, so this is no recursion.
    RaiseInstanceIdBounds();
}

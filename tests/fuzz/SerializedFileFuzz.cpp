// Fuzz target: the input as a serialized file in memory blocks, opened at base offset 0 and
// again behind a 3-byte prefix. When a file opens, the whole table is walked: every object's
// byte range is read back through the cache, which must always succeed (the open has checked
// that every range lies in the stream), and every object is then made and read through the
// engine's create-and-transfer step with the engine classes registered. Each object read is
// written, read into a fresh object of its class and written again: the two writes must be
// equal, whatever the file held.
//
// Script fields: the managed runtime is started once with the test scripts of every field kind
// (tests/managed/serialize/SerializeFixture.cs). Each object's bytes are also read as the script
// fields of a behaviour whose class the path ID selects (the seeds in the corpus hold such
// fields), and the behaviour goes through the same write-read-write check.
//
// Single-threaded, like its callers (libFuzzer and the corpus replay).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/File.h"
#include "tests/fuzz/ScriptFieldFuzzClasses.h"
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "tests/TestPaths.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
void ReadAsScriptFields(int pathID, const uint8_t* bytes, size_t size);
int s_CurrentPathID = 0;
bool s_ReadScriptFields = false; // once per input: on the walk at base offset 0

bool ReadObjectRange(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    std::vector<uint8_t> bytes(request.m_ByteSize);
    if (!ReadFileCache(*request.m_Cache, bytes.data(), static_cast<int>(request.m_ByteStart),
                       static_cast<int>(request.m_ByteSize)))
        std::abort(); // an accepted table named bytes outside the stream
    if (request.m_ByteSize > 0 && !request.m_Cache->DirectRead(bytes.data(), static_cast<int>(request.m_ByteStart),
                                                               static_cast<int>(request.m_ByteSize)))
        std::abort();
    const bool read = CreateAndTransferObject(request, object, endPosition);
    if (s_ReadScriptFields)
        ReadAsScriptFields(s_CurrentPathID, bytes.data(), bytes.size());
    return read;
}

// Write, read into a fresh object, write again: the same bytes, or the read and write visitors
// disagree about some state the file could put in the object.
void CheckWriteReadWrite(Object& object)
{
    std::vector<uint8_t> first;
    WriteObjectToBuffer(object, first);
    Object* copy = CreateObjectFromClassId(object.GetInstanceClassID(), 0, nullptr, kCreateObjectDefault);
    if (!copy)
        std::abort();
    ReadObjectFromBuffer(*copy, first);
    std::vector<uint8_t> second;
    WriteObjectToBuffer(*copy, second);
    DestroyObjectLocked(copy);
    if (first != second)
        std::abort();
}

bool AnyClass(int)
{
    return true;
}

std::vector<MonoScript*> s_Scripts;  // one per fuzzed script class, in kScriptFieldFuzzClasses order
std::vector<uint8_t> s_EngineFields; // what a behaviour writes before its script fields

// The bytes as the script fields of a behaviour of the class that the path ID selects.
void ReadAsScriptFields(int pathID, const uint8_t* bytes, size_t size)
{
    if (s_Scripts.empty())
        return;
    // Unsigned: a path ID may be any 32-bit value, INT_MIN included.
    MonoScript* script = s_Scripts[(static_cast<uint32_t>(pathID) - 1u) % s_Scripts.size()];
    std::vector<uint8_t> buffer(s_EngineFields);
    // The engine fields name the script by instance ID (an in-memory stream).
    const int scriptID = script->GetInstanceID();
    std::memcpy(&buffer[kScriptReferenceOffset], &scriptID, sizeof(scriptID));
    buffer.insert(buffer.end(), bytes, bytes + size);
    Object* behaviour = CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault);
    ReadObjectFromBuffer(*behaviour, buffer);
    if (static_cast<MonoBehaviour*>(behaviour)->GetInstance() == nullptr)
        std::abort(); // the script must have given the behaviour an instance
    CheckWriteReadWrite(*behaviour);
    DestroyObjectLocked(behaviour);
}

void OpenAndWalk(const uint8_t* data, size_t size, uint32_t baseOffset)
{
    // Block storage past the stream end stays uninitialised: the cache never hands it out.
    const size_t streamLength = baseOffset + size;
    const size_t blockSize = MemoryCacherReadBlocks::kBlockSize;
    std::vector<std::unique_ptr<uint8_t[]>> storage;
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < streamLength || blocks.empty(); start += blockSize)
    {
        storage.emplace_back(new uint8_t[blockSize]);
        blocks.push_back(storage.back().get());
    }
    std::memset(blocks[0], 0x5A, baseOffset);
    for (size_t at = 0; at < size;)
    {
        const size_t position = baseOffset + at;
        const size_t count = std::min(size - at, blockSize - position % blockSize);
        std::memcpy(blocks[position / blockSize] + position % blockSize, data + at, count);
        at += count;
    }

    SerializedFile file;
    if (!file.InitializeMemory("fuzz", blocks, baseOffset, static_cast<int>(streamLength), 0x100))
        return;

    std::vector<int> ids;
    file.GetAllFileIDs(ids, AnyClass);
    std::vector<Object*> objects;
    for (int id : ids)
    {
        // An opened table is sorted by path ID, so every listed entry is found.
        if (!file.IsAvailable(id))
            std::abort();
        file.GetClassID(id);
        Object* object = nullptr;
        bool changed = true;
        s_CurrentPathID = id;
        s_ReadScriptFields = baseOffset == 0;
        // Instance IDs of the file's objects: even, positive, one per entry.
        file.ReadObject(id, 2 * static_cast<int>(objects.size() + 1), 0, true, changed, object);
        if (object)
        {
            CheckWriteReadWrite(*object);
            objects.push_back(object);
        }
    }
    for (Object* object : objects)
        DestroyObjectLocked(object);
    for (const ExternalReference& external : file.GetExternalReferences())
    {
        if (external.m_PathName.size() > size)
            std::abort();
    }
    if (file.GetHighestID() < INT_MAX && file.DestroyObject(file.GetHighestID() + 1))
        std::abort();
    if (!ids.empty() && !file.DestroyObject(ids[0]))
        std::abort();
}

// Engine start without graphics, as far as reading objects needs it.
void InitializeEngineOnce()
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();

    // The runtime over the test Data folder's Managed/ (the engine and the test scripts).
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    const std::string managed = std::string(ORVIK_TEST_HOST_DIR) + "/Managed";
    if (!InitializeScriptingRuntime(std::vector<std::string>(1, managed), managed))
        std::abort();
    const std::string previousBase = GetBaseDirectory();
    SetBaseDirectory(ORVIK_TEST_HOST_DIR);
    MonoManager* manager =
        static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
    manager->SetAssemblyNames({"OrvikEngine.dll", "OrvikEditor.dll", kScriptFieldFuzzAssembly});
    GetManagerContext().SetManager(ManagerContext::kMonoManager, manager);
    manager->AfterLoad(kAfterLoadDefault);
    SetBaseDirectory(previousBase);
    for (const char* className : kScriptFieldFuzzClasses)
    {
        MonoScript* script =
            static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
        script->SetName(className);
        script->SetClassName(className);
        script->SetNameSpace(kScriptFieldFuzzNamespace);
        script->SetAssemblyName(kScriptFieldFuzzAssembly);
        script->AfterLoad(kAfterLoadDefault);
        if (script->GetClass() == nullptr)
            std::abort(); // the fixture assembly is not where the build puts it
        s_Scripts.push_back(script);
    }
    Object* empty = CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault);
    WriteObjectToBuffer(*empty, s_EngineFields);
    DestroyObjectLocked(empty);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX / 2)
        return 0;
    InitializeEngineOnce();
    SerializedFile::SetCreateAndTransferObject(ReadObjectRange);
    OpenAndWalk(data, size, 0);
    OpenAndWalk(data, size, 3);
    // A tag manager read registers the file's tags and layers; each input starts from the defaults.
    RegisterDefaultTagsAndLayers();
    return 0;
}

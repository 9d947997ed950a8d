// Read throughput of the binary read visitor: an object made of large byte arrays read from a
// memory stream and from a disk file (16 KiB blocks, as serialized files use), beside a plain
// memcpy of the same bytes; and objects per second reading a file of 100,000 small game objects
// through SerializedFile::ReadObject. Main thread.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
// Times the binary read visitor against a plain memcpy, and the creation of many small objects
// from a file. Test data is built on first use and kept in function-local statics, so building it
// stays outside the timed loops and happens once however often a benchmark function is called. The
// three large-array benchmarks share one object and one byte count, which makes their throughput
// figures comparable. The small-object benchmark also installs the creation step and removes it at
// the end.
const int kArrayCount = 8;
// 4 << 20 is 4,194,304 bytes, so the eight arrays together hold 32 MiB.
const int kArrayBytes = 4 << 20;
const int kSmallObjectCount = 100000;

// mkstemp fills in the X's inside the string's own buffer and creates an empty file. The caller
// writes to it by name and unlinks it when done.
std::string TemporaryPath(const char* pattern)
{
    std::string path = pattern;
    int descriptor = mkstemp(&path[0]);
    if (descriptor >= 0)
        close(descriptor);
    return path;
}

// The serialized bytes of an object holding kArrayCount arrays of kArrayBytes, and the same bytes
// in a file; made once per run.
struct LargeArrays
{
    LargeArrays()
    {
        RegisterEngineClassesForTests();
        m_Source = TransferTestObject::Make();
        // Reads go into a second object, so the source keeps its contents.
        m_Target = TransferTestObject::Make();
        for (int i = 0; i < kArrayCount; ++i)
        {
            std::vector<uint8_t> array(kArrayBytes);
            // The cast keeps the low byte, so the arrays differ from each other: for i = 1 and b =
            // 40 the sum is 281, stored as 25.
            for (int b = 0; b < kArrayBytes; ++b)
                array[b] = static_cast<uint8_t>(b * 7 + i);
            m_Source->m_Strings.push_back(std::string(array.begin(), array.end()));
        }
        // Written with options 0, the same as the reads below use, so both sides agree on the
        // layout.
        WriteObjectToBuffer(*m_Source, m_Bytes, 0);
        // Sized here so that the memcpy loop neither allocates nor touches fresh memory while
        // timed.
        m_Copy.resize(m_Bytes.size());
        m_Path = TemporaryPath("/tmp/orvik-transfer-bench-XXXXXX");
        WriteBytesToFile(m_Bytes.data(), static_cast<int>(m_Bytes.size()), m_Path);
    }
    ~LargeArrays() { unlink(m_Path.c_str()); }

    TransferTestObject* m_Source;
    TransferTestObject* m_Target;
    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t> m_Copy;
    std::string m_Path;
};

LargeArrays& GetLargeArrays()
{
    // Built by the first benchmark that asks; the destructor removes the file at program exit.
    static LargeArrays s_Arrays;
    return s_Arrays;
}

void BM_MemcpyLargeArrays(benchmark::State& state)
{
    LargeArrays& arrays = GetLargeArrays();
    for (auto _ : state)
    {
        std::memcpy(arrays.m_Copy.data(), arrays.m_Bytes.data(), arrays.m_Bytes.size());
        // Makes the compiler treat the copied bytes as observed; without it a copy that nobody
        // reads could be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(arrays.m_Bytes.size()));
}
BENCHMARK(BM_MemcpyLargeArrays)->Unit(benchmark::kMillisecond);

void BM_ReadLargeArraysFromMemory(benchmark::State& state)
{
    LargeArrays& arrays = GetLargeArrays();
    for (auto _ : state)
    {
        ReadObjectFromBuffer(*arrays.m_Target, arrays.m_Bytes, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(arrays.m_Bytes.size()));
}
BENCHMARK(BM_ReadLargeArraysFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadLargeArraysFromFile(benchmark::State& state)
{
    LargeArrays& arrays = GetLargeArrays();
    // Opened once outside the loop, so iterations time reading and not opening the file.
    FileCacherRead cache(arrays.m_Path, 16384, 2);
    for (auto _ : state)
    {
        // A new visitor per iteration starts again at position 0 over the same cache.
        BinaryReadTransfer transfer(0);
        transfer.SetupReading(cache, 0, static_cast<int>(arrays.m_Bytes.size()));
        arrays.m_Target->TransferBinaryRead(transfer);
        transfer.EndReading();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(arrays.m_Bytes.size()));
}
BENCHMARK(BM_ReadLargeArraysFromFile)->Unit(benchmark::kMillisecond);

// A file of kSmallObjectCount named game objects with one component entry each.
struct SmallObjectFile
{
    SmallObjectFile()
    {
        RegisterEngineClassesForTests();
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        gameObject->GetComponentContainerInternal().push_back(GameObject::ComponentPair(kClassIDComponent, {}));
        SerializedFileWriter writer;
        for (int pathID = 1; pathID <= kSmallObjectCount; ++pathID)
        {
            // One object is renamed and written again for each path ID, so the names run from
            // "object 1" to "object 100000", 8 to 13 characters.
            gameObject->SetName(("object " + std::to_string(pathID)).c_str());
            std::vector<uint8_t> bytes;
            WriteObjectToBuffer(*gameObject, bytes, kOptionFileReferences);
            writer.AddObject(pathID, kClassIDGameObject, bytes.data(), bytes.size());
        }
        // The entry names a class but holds no component, so it is taken out before the object is
        // destroyed.
        gameObject->GetComponentContainerInternal().clear();
        DestroyEngineObject(gameObject);
        m_Path = TemporaryPath("/tmp/orvik-transfer-objects-XXXXXX");
        writer.WriteToFile(m_Path);
    }
    ~SmallObjectFile() { unlink(m_Path.c_str()); }
    std::string m_Path;
};

void BM_ReadSmallObjectsFromFile(benchmark::State& state)
{
    static SmallObjectFile s_File;
    // Repeated on every call, because the end of this function removes the step again.
    InstallSerializedObjectCreation();
    std::vector<Object*> objects;
    // Room for all pointers up front keeps vector growth out of the timing; clear() below keeps
    // the capacity for the next iteration.
    objects.reserve(kSmallObjectCount);
    for (auto _ : state)
    {
        SerializedFile file;
        ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
        file.InitializeRead(s_File.m_Path, images, 16384, 2, 0);
        for (int pathID = 1; pathID <= kSmallObjectCount; ++pathID)
        {
            Object* object = nullptr;
            bool changed;
            // Gives each object its own even instance ID: path 1 becomes 100002 and path 100000
            // becomes 300000.
            file.ReadObject(pathID, 100000 + 2 * pathID, 0, false, changed, object);
            objects.push_back(object);
        }
        // Destruction is not timed, but it has to finish before the next iteration, which uses the
        // same instance IDs again.
        state.PauseTiming();
        for (Object* object : objects)
            DestroyEngineObject(object);
        objects.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSmallObjectCount);
    SerializedFile::SetCreateAndTransferObject(nullptr);
}
BENCHMARK(BM_ReadSmallObjectsFromFile)->Unit(benchmark::kMillisecond);
} // namespace

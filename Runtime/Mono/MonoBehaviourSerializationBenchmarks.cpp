// Cost of reading script fields: a behaviour holding a 100,000-element List<Vector3> and a
// float[] of the same count, beside a memcpy of the same bytes, and reads of 10,000 small
// behaviours (ints, a float, a string, a Vector3). Run with MONO_THREADS_SUSPEND=preemptive, as
// the player.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptManagerBenchSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <vector>

namespace
{
const int kLargeCount = 100000;
const int kSmallCount = 10000;
// Element payload only: 100,000 * 16 = 1,600,000 bytes, which fits an int before it widens to
// size_t. Both the read and the memcpy report this figure, so their rates compare directly.
const size_t kLargeArrayBytes = kLargeCount * (12 + 4); // the Vector3 list and the float array

// Makes a new script object on each call. The three names are set before AfterLoad and the type is
// tested after it; any type but kScriptTypeMonoBehaviour gives null, which callers must check.
MonoScript* FixtureScript(const char* className)
{
    // Called for its effect alone; the result is dropped.
    GetBenchScriptManager();
    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    script->SetClassName(className);
    script->SetNameSpace("SerializeFixture");
    script->SetAssemblyName("OrvikSerializeFixture.dll");
    script->AfterLoad(kAfterLoadDefault);
    return script->GetScriptType() == kScriptTypeMonoBehaviour ? script : nullptr;
}

MonoBehaviour* NewBehaviour(MonoScript* script)
{
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
    behaviour->SetScript(PPtr<MonoScript>(script));
    return behaviour;
}

// The large behaviour's bytes, written once per process.
const std::vector<uint8_t>* LargeBytes()
{
    static std::vector<uint8_t> s_Bytes;
    static bool s_Ready = false;
    if (!s_Ready)
    {
        // Set before the attempt, so a failed load is not retried: later calls find s_Bytes empty
        // and return null again.
        s_Ready = true;
        MonoScript* script = FixtureScript("BigArrays");
        if (script == nullptr)
            return nullptr;
        MonoBehaviour* behaviour = NewBehaviour(script);
        MonoObject* instance = behaviour->GetInstance();
        MonoMethod* fill = mono_class_get_method_from_name(mono_object_get_class(instance), "Fill", 1);
        int count = kLargeCount;
        // The runtime takes value-type arguments by address, so the slot holds a pointer to count,
        // which must outlive the invoke.
        void* arguments[] = {&count};
        mono_runtime_invoke(fill, instance, arguments, nullptr);
        // Must follow Fill, so that the written bytes include the filled arrays.
        WriteObjectToBuffer(*behaviour, s_Bytes);
    }
    return s_Bytes.empty() ? nullptr : &s_Bytes;
}

void ScriptFields_ReadVector3ListAndFloatArray(benchmark::State& state)
{
    const std::vector<uint8_t>* bytes = LargeBytes();
    if (bytes == nullptr)
    {
        // SkipWithError only marks the run; the return is what keeps the null bytes from being
        // dereferenced below.
        state.SkipWithError("the serialization fixture did not load");
        return;
    }
    // No SetScript here, unlike NewBehaviour: the target's state comes from the bytes. It is
    // reused, so reads after the first go over an already filled object.
    MonoBehaviour* target =
        static_cast<MonoBehaviour*>(CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
    for (auto _ : state)
    {
        ReadObjectFromBuffer(*target, *bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLargeArrayBytes));
    DestroyEngineObject(target);
}
BENCHMARK(ScriptFields_ReadVector3ListAndFloatArray)->Unit(benchmark::kMicrosecond);

void ScriptFields_MemcpyOfTheSameBytes(benchmark::State& state)
{
    // Both vectors are initialised here, so their pages are first touched outside the timed loop.
    std::vector<uint8_t> source(kLargeArrayBytes, 1);
    std::vector<uint8_t> destination(kLargeArrayBytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        // Nothing reads destination, so without this barrier the compiler could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLargeArrayBytes));
}
BENCHMARK(ScriptFields_MemcpyOfTheSameBytes)->Unit(benchmark::kMicrosecond);

void ScriptFields_ReadSmallBehaviours(benchmark::State& state)
{
    MonoScript* script = FixtureScript("SmallBehaviour");
    if (script == nullptr)
    {
        state.SkipWithError("the serialization fixture did not load");
        return;
    }
    MonoBehaviour* source = NewBehaviour(script);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*source, bytes);
    std::vector<MonoBehaviour*> targets;
    // Targets are built with their script before timing starts, so the loop measures reads and not
    // creation.
    for (int i = 0; i < kSmallCount; ++i)
        targets.push_back(NewBehaviour(script));
    for (auto _ : state)
    {
        for (MonoBehaviour* target : targets)
            ReadObjectFromBuffer(*target, bytes);
    }
    // One iteration reads all 10,000 targets, so the time shown is per pass while the item rate is
    // per behaviour: a 20 ms pass means 500,000 items per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSmallCount);
    for (MonoBehaviour* target : targets)
        DestroyEngineObject(target);
    DestroyEngineObject(source);
}
BENCHMARK(ScriptFields_ReadSmallBehaviours)->Unit(benchmark::kMillisecond);
} // namespace

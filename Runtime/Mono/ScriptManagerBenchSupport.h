// Benchmark support: the script manager the scripting benchmarks share, over the test Data
// folder with every fixture assembly any of them uses, so it serves whichever benchmark runs
// first. Benchmark binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/File.h"
#include "tests/TestPaths.h"

inline MonoManager& GetBenchScriptManager()
{
    RegisterEngineClassesForTests();
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
    {
        SetBaseDirectory(ORVIK_TEST_HOST_DIR);
        manager =
            static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
        manager->SetAssemblyNames(
            {"OrvikEngine.dll", "OrvikEditor.dll", "OrvikScriptFixture.dll", "OrvikSerializeFixture.dll"});
        GetManagerContext().SetManager(ManagerContext::kMonoManager, manager);
        manager->AfterLoad(kAfterLoadDefault);
    }
    return *manager;
}

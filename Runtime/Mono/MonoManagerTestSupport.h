// Test support for the script manager and the wrappers: a script manager loaded from the test
// Data folder (ORVIK_TEST_HOST_DIR), and a capture of log modes.
// orvik-mono-tests only (the runtime is running); main thread.
#pragma once

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/ConsoleCapture.h"

#include <string>
#include <vector>

const std::string kHostDataDir = ORVIK_TEST_HOST_DIR;

// The mode bits of every log entry while it lives.
class LogModeCapture
{
public:
    LogModeCapture()
    {
        Modes().clear();
        SetLogPreprocessHook(Record);
    }
    ~LogModeCapture() { SetLogPreprocessHook(nullptr); }
    std::vector<std::pair<std::string, int>> Take()
    {
        std::vector<std::pair<std::string, int>> modes;
        modes.swap(Modes());
        return modes;
    }

private:
    static void Record(const char* message, int mode) { Modes().emplace_back(message, mode); }
    static std::vector<std::pair<std::string, int>>& Modes()
    {
        static std::vector<std::pair<std::string, int>> s_Modes;
        return s_Modes;
    }
};

// A script manager over the test Data folder with the given assembly names, in the manager slot
// as the player's is and destroyed with the fixture; Load runs the player's load.
class HostManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_PreviousBaseDirectory = GetBaseDirectory();
        SetBaseDirectory(kHostDataDir);
    }
    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroyEngineObject(m_Manager);
        SetBaseDirectory(m_PreviousBaseDirectory);
    }

    MonoManager& MakeManager(const std::vector<std::string>& names)
    {
        if (m_Manager != nullptr)
            DestroyEngineObject(m_Manager);
        m_Manager =
            static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
        m_Manager->SetAssemblyNames(names);
        GetManagerContext().SetManager(ManagerContext::kMonoManager, m_Manager);
        return *m_Manager;
    }
    MonoManager& Load(const std::vector<std::string>& names)
    {
        MonoManager& manager = MakeManager(names);
        manager.AfterLoad(0);
        return manager;
    }

    MonoManager* m_Manager = nullptr;
    std::string m_PreviousBaseDirectory;
};

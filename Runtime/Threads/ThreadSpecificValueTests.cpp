// ThreadSpecificValue tests: one value per thread and per key, and a failed key.
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSpecificValue.h"
#include "Runtime/Utilities/LogAssert.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Probe
{
    ThreadSpecificValue* first;
    ThreadSpecificValue* second;
    void* initialFirst = &initialFirst; // overwritten by the worker
    void* readBack = nullptr;
    void* secondSeen = &secondSeen;
};

void* UseOwnValues(void* userData)
{
    Probe* probe = static_cast<Probe*>(userData);
    probe->initialFirst = probe->first->GetValue();
    probe->first->SetValue(probe);
    probe->readBack = probe->first->GetValue();
    probe->secondSeen = probe->second->GetValue();
    return nullptr;
}
} // namespace

TEST(ThreadSpecificValue, EachThreadAndEachKeyHoldsItsOwnValue)
{
    ThreadSpecificValue first, second;
    int mine = 0;
    first.SetValue(&mine);
    EXPECT_EQ(&mine, first.GetValue());
    EXPECT_EQ(nullptr, second.GetValue());

    Probe probe;
    probe.first = &first;
    probe.second = &second;
    Thread thread;
    ASSERT_TRUE(thread.Run(UseOwnValues, &probe));
    thread.WaitForExit(false);

    EXPECT_EQ(nullptr, probe.initialFirst); // a new thread starts with null
    EXPECT_EQ(&probe, probe.readBack);
    EXPECT_EQ(nullptr, probe.secondSeen);
    EXPECT_EQ(&mine, first.GetValue()); // untouched by the worker
}

namespace
{
std::vector<std::string> s_Logged;

void RecordLog(const char* message, const char*, LogType)
{
    s_Logged.push_back(message);
}
} // namespace

TEST(ThreadSpecificValue, KeyCreationFailureIsLoggedAndTheValueStaysNull)
{
    s_Logged.clear();
    SetLogCallback(RecordLog, false);
    {
        // Exhaust the process's keys (a fixed, small table).
        std::vector<std::unique_ptr<ThreadSpecificValue>> values;
        while (s_Logged.empty() && values.size() < 100000)
            values.emplace_back(new ThreadSpecificValue());
        ASSERT_EQ(std::vector<std::string>{"rc != 0"}, s_Logged);
        ThreadSpecificValue& failed = *values.back();
        int dummy = 0;
        failed.SetValue(&dummy);
        EXPECT_EQ(nullptr, failed.GetValue());
    }
    SetLogCallback(nullptr, false);
    EXPECT_EQ(1u, s_Logged.size()); // deleting the valid keys and skipping the failed one
}

// ThreadSpecificValue tests: one value per thread and per key, and a failed key.
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSpecificValue.h"
#include "tests/LogCapture.h"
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

TEST(ThreadSpecificValue, KeyCreationFailureIsLoggedAndTheValueStaysNull)
{
    LogCapture log;
    {
        // Exhaust the process's keys (a fixed, small table).
        std::vector<std::unique_ptr<ThreadSpecificValue>> values;
        std::vector<std::string> logged;
        while (logged.empty() && values.size() < 100000)
        {
            values.emplace_back(new ThreadSpecificValue());
            logged = log.Take();
        }
        ASSERT_EQ(std::vector<std::string>{"rc != 0"}, logged);
        ThreadSpecificValue& failed = *values.back();
        int dummy = 0;
        failed.SetValue(&dummy);
        EXPECT_EQ(nullptr, failed.GetValue());
    }
    EXPECT_TRUE(log.Take().empty()); // deleting the valid keys and skipping the failed one
}

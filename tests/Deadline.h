// Test helper: a generous wall-clock bound for tests that wait on another thread or process.
// Waiting ends on the event the test waits for; the deadline only turns a hang (a fault) into a
// failure, so no test depends on how fast the machine is. Any thread.
#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
#include <thread>

// Far beyond anything a working wait takes, on any machine and under the sanitizers.
const double kTestDeadlineSeconds = 60.0;

class Deadline
{
public:
    explicit Deadline(double seconds = kTestDeadlineSeconds)
        : m_End(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)))
    {
    }
    bool HasPassed() const { return std::chrono::steady_clock::now() >= m_End; }
    // Seconds left, 0 once passed.
    double GetRemainingSeconds() const
    {
        const double remaining = std::chrono::duration<double>(m_End - std::chrono::steady_clock::now()).count();
        return remaining > 0.0 ? remaining : 0.0;
    }

private:
    std::chrono::steady_clock::time_point m_End;
};

// For states no event reports (another thread's flag, a thread's running state): looks until
// `done` answers true, yielding the processor between looks; false when the deadline passed
// first.
template <class Predicate> bool WaitUntil(Predicate done, double seconds = kTestDeadlineSeconds)
{
    const Deadline deadline(seconds);
    while (!done())
    {
        if (deadline.HasPassed())
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Whether a thread of this process (by kernel thread ID) sleeps in a blocking call right now:
// its state in /proc is "S". Lets a test act once another thread is inside the call it tests.
inline bool IsThreadBlocked(pid_t kernelThreadID)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(kernelThreadID) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "tid (name) S ...": the name may hold spaces and parentheses, the state follows the last ')'.
    const std::string::size_type close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// PreloadManagerOperation: an operation the preload manager performs on its loading thread.
// Perform runs there; an operation with a main-thread step (HasIntegrateMainThread) then waits
// until the main thread has run IntegrateMainThread; MustCompleteNextFrame asks the next frame
// to block until everything queued is finished.
//
// Threads: Perform on the loading thread; IntegrateMainThread on the main thread while the
// loading thread waits. The done flag and progress are read from any thread.
#pragma once

#include "Runtime/Misc/AsyncOperation.h"

#include <atomic>

class PreloadManagerOperation : public AsyncOperation
{
public:
    PreloadManagerOperation() : m_Priority(0), m_Done(false), m_Progress(0.0f) {}

    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    virtual void Perform() = 0;
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }

private:
    std::atomic<int> m_Priority; // set by scripts on the main thread while the loader picks
    std::atomic<bool> m_Done;
    std::atomic<float> m_Progress;
};

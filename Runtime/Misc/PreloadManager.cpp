// PreloadManager: the loading thread, the per-frame integration and the completion of
// operations.
#include "Runtime/Misc/PreloadManager.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

namespace
{
PreloadManager* s_PreloadManager = nullptr;
LoadingThreadScriptingHooks s_ScriptingHooks = {nullptr, nullptr, nullptr};

// The longest each sleep lasts before the sleeper looks again, seconds; every one of them ends
// early on the event it waits for.
const double kIdleWaitSeconds = 0.1;
const double kWaitForAllWaitSeconds = 0.02;
const double kLockPreloadingWaitSeconds = 0.004;
const double kStopWaitSeconds = 0.01;

void IntegrateThreadedObjects(double seconds)
{
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->IntegrateThreadedObjects(static_cast<float>(seconds));
}

bool CanIntegrateThreadedObjects()
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    return persistentManager && persistentManager->CanIntegrateThreadedObjects();
}

// While it lives, the persistent manager wakes `event` when thread-loaded objects become ready
// for the main thread to integrate.
class IntegrationReadyScope
{
public:
    explicit IntegrationReadyScope(ThreadEvent& event) : m_Manager(GetPersistentManagerPtr()), m_Previous(nullptr)
    {
        if (m_Manager)
            m_Previous = m_Manager->SetIntegrationReadyEvent(&event);
    }
    ~IntegrationReadyScope()
    {
        if (m_Manager && GetPersistentManagerPtr() == m_Manager)
            m_Manager->SetIntegrationReadyEvent(m_Previous);
    }
    IntegrationReadyScope(const IntegrationReadyScope&) = delete;
    IntegrationReadyScope& operator=(const IntegrationReadyScope&) = delete;

private:
    PersistentManager* m_Manager;
    ThreadEvent* m_Previous;
};
} // namespace

PreloadManager::PreloadManager()
    : m_LoadingOperation(nullptr), m_IntegratingOperation(nullptr), m_LoadingLoopEnded(false), m_CapturedDomain(nullptr)
{
}

PreloadManager::~PreloadManager()
{
    // Stop ran, so the thread is joined and every list is empty.
}

void SetLoadingThreadScriptingHooks(const LoadingThreadScriptingHooks& hooks)
{
    s_ScriptingHooks = hooks;
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    {
        Mutex::AutoLock lock(m_QueueMutex);
        operation->Retain();
        m_Queue.push_back(operation);
    }
    m_LoadingThreadWake.Signal();
}

AsyncOperation* PreloadManager::LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath,
                                               int levelIndex, int mode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(levelPath, sharedAssetsPath, levelIndex, mode, mustCompleteNextFrame);
    AddToQueue(operation);
    return operation;
}

void PreloadManager::UpdatePreloading(bool completeQueued)
{
    bool mustComplete = completeQueued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_LoadingOperation)
            mustComplete = mustComplete || m_LoadingOperation->MustCompleteNextFrame();
    }
    if (!mustComplete)
    {
        UpdatePreloadingSingleStep();
        return;
    }
    WaitForAllAsyncOperations();
    // The waiting ends as the last operation is handed back, before its completion: a frame that
    // completes every load also resumes their coroutines, else nothing later would.
    if (completeQueued)
        ProcessCompletedOperations();
}

void PreloadManager::UpdatePreloadingSingleStep()
{
    bool start;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        start = !m_Thread.IsRunning() && !m_Queue.empty();
    }
    if (start)
    {
        m_CapturedDomain = s_ScriptingHooks.m_CurrentDomain ? s_ScriptingHooks.m_CurrentDomain() : nullptr;
        m_LoadingLoopEnded.store(false);
        m_Thread.SetPriority(kBelowNormalPriority);
        m_Thread.Run(&PreloadManager::LoadingThreadEntry, this, kLoadingThreadStackSize, 1);
    }

    // Textures the loading thread read go up before their objects are integrated.
    Texture2D::UploadPendingTextures();
    IntegrateThreadedObjects(GetIntegrationTimeBudget(m_Thread.GetPriority()));

    // The loading thread published the operation and blocks on the semaphore until its step ran.
    if (PreloadManagerOperation* operation = m_IntegratingOperation.exchange(nullptr, std::memory_order_acq_rel))
    {
        operation->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationSemaphore.Signal();
    }

    ProcessCompletedOperations();
}

void PreloadManager::ProcessCompletedOperations()
{
    std::vector<PreloadManagerOperation*> completed;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        completed.swap(m_CompletedOperations);
    }
    // Outside the lock: a resumed coroutine may queue new work.
    for (PreloadManagerOperation* operation : completed)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

void PreloadManager::WaitForAllAsyncOperations()
{
    IntegrationReadyScope integrationReady(m_MainThreadWake);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep();
        WaitForLoadingThread(kWaitForAllWaitSeconds);
    }
}

bool PreloadManager::HasMainThreadWork()
{
    if (m_IntegratingOperation.load(std::memory_order_acquire) != nullptr || CanIntegrateThreadedObjects())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_CompletedOperations.empty();
}

void PreloadManager::WaitForLoadingThread(double maxSeconds)
{
    // A wake given since the last look is kept by the event, so checking first loses none.
    if (!HasMainThreadWork())
        m_MainThreadWake.WaitForSignal(maxSeconds);
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_LoadingMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_LoadingOperation != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    IntegrationReadyScope integrationReady(m_MainThreadWake);
    while (!m_LoadingMutex.TryLock())
    {
        UpdatePreloadingSingleStep();
        WaitForLoadingThread(kLockPreloadingWaitSeconds);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_LoadingMutex.Unlock();
}

void PreloadManager::SetThreadPriority(int priority)
{
    m_Thread.SetPriority(priority);
}

double PreloadManager::GetIntegrationTimeBudget(int priority)
{
    switch (priority)
    {
    case kLowPriority:
        return 0.002;
    case kBelowNormalPriority:
        return 0.004;
    case kNormalPriority:
        return 0.010;
    case kHighPriority:
        return 0.050;
    default:
        return 0.004;
    }
}

void PreloadManager::Stop()
{
    m_Thread.SignalQuit();
    m_LoadingThreadWake.Signal();
    {
        // The operation in progress may wait for integration or for its main-thread step.
        IntegrationReadyScope integrationReady(m_MainThreadWake);
        while (m_Thread.IsRunning() && !m_LoadingLoopEnded.load())
        {
            UpdatePreloadingSingleStep();
            WaitForLoadingThread(kStopWaitSeconds);
        }
    }
    m_Thread.WaitForExit(true);
    ProcessCompletedOperations();

    std::vector<PreloadManagerOperation*> dropped;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        dropped.swap(m_Queue);
        dropped.insert(dropped.end(), m_CompletedOperations.begin(), m_CompletedOperations.end());
        m_CompletedOperations.clear();
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
    m_CapturedDomain = nullptr;
}

void* PreloadManager::LoadingThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->LoadingLoop();
    return nullptr;
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_Queue.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        // Strictly higher only: among equals the earliest queued wins.
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + best);
    m_LoadingOperation = operation;
    return operation;
}

void PreloadManager::LoadingLoop()
{
    void* scriptingThread =
        s_ScriptingHooks.m_Attach && m_CapturedDomain ? s_ScriptingHooks.m_Attach(m_CapturedDomain) : nullptr;
    m_CapturedDomain = nullptr;

    while (!m_Thread.IsQuitSignaled())
    {
        bool queueEmpty;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            queueEmpty = m_Queue.empty();
        }
        if (queueEmpty)
        {
            // An idle look never holds the loading mutex, so IsLoadingOrQueued stays false and
            // LockPreloading succeeds while nothing is queued. AddToQueue and Stop signal after
            // changing what this loop looks at, so a wake given since the look is not lost.
            m_LoadingThreadWake.WaitForSignal(kIdleWaitSeconds);
            continue;
        }

        // Under the loading mutex, so IsLoadingOrQueued never sees the operation between the
        // queue and the loading slot.
        m_LoadingMutex.Lock();
        PreloadManagerOperation* operation = TakeNextOperation();
        if (!operation)
        {
            m_LoadingMutex.Unlock();
            m_MainThreadWake.Signal(); // LockPreloading may have found the mutex held
            continue;
        }

        operation->Perform();

        if (operation->HasIntegrateMainThread())
        {
            m_IntegratingOperation.store(operation, std::memory_order_release);
            m_MainThreadWake.Signal();
            // The main thread clears the field before it signals; a stray signal cannot end the
            // wait early.
            do
                m_IntegrationSemaphore.WaitForSignal();
            while (m_IntegratingOperation.load(std::memory_order_acquire) != nullptr);
        }

        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_CompletedOperations.push_back(operation);
            m_LoadingOperation = nullptr;
        }
        m_LoadingMutex.Unlock();
        m_MainThreadWake.Signal();
    }

    if (scriptingThread != nullptr)
        s_ScriptingHooks.m_Detach(scriptingThread);
    m_LoadingLoopEnded.store(true);
    m_MainThreadWake.Signal();
}

PreloadManager& GetPreloadManager()
{
    if (!s_PreloadManager)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void StopPreloadManager()
{
    if (s_PreloadManager)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    if (!s_PreloadManager)
        return;
    s_PreloadManager->Stop();
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

// DelayedCallManager and ScheduleDelayedCall. Main thread only.
#include "Runtime/BaseClasses/DelayedCallManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"

#include <iterator>
#include <utility>

ORVIK_IMPLEMENT_CLASS(DelayedCallManager);

namespace
{
GameClockReader s_GameClock = nullptr;

GameClockReading ReadGameClock()
{
    return s_GameClock ? s_GameClock() : GameClockReading{0.0, 0};
}
} // namespace

void SetDelayedCallClock(GameClockReader reader)
{
    s_GameClock = reader;
}

DelayedCallManager::DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Walk(nullptr), m_PassCount(0)
{
}

DelayedCallManager::~DelayedCallManager()
{
    // Cleanups may call back into the manager; they find an empty queue.
    Container queue;
    queue.swap(m_Queue);
    for (Container::value_type& entry : queue)
    {
        const DelayedCall& call = entry.second;
        if (call.m_Cleanup && call.m_UserData)
            call.m_Cleanup(call.m_UserData);
    }
}

void ScheduleDelayedCall(DelayedCallFunction* callback, PPtr<Object> target, float delay, void* userData,
                         float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode)
{
    DelayedCallManager::Schedule(callback, target, nullptr, delay, userData, repeatRate, cleanup, mode);
}

void ScheduleDelayedCallForLiveTarget(DelayedCallFunction* callback, Object& target, float delay, void* userData,
                                      float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode)
{
    DelayedCallManager::Schedule(callback, PPtr<Object>(&target), &target, delay, userData, repeatRate, cleanup, mode);
}

void DelayedCallManager::Schedule(DelayedCallFunction* callback, PPtr<Object> target, Object* liveTarget, float delay,
                                  void* userData, float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode)
{
    // Components can wake before a world has managers (tools, bare objects): nothing would ever run the call.
    DelayedCallManager* managerPtr =
        static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager));
    if (!managerPtr)
    {
        // The user data was handed over with the call, so it is freed at once when nothing can
        // queue it. Callers must not touch it after scheduling.
        if (cleanup && userData)
            cleanup(userData);
        return;
    }
    DelayedCallManager& manager = *managerPtr;
    const GameClockReading clock = ReadGameClock();

    DelayedCall call;
    // A delay of 0 puts the call a second in the past, so it is due in the very next pass.
    const double offset = delay == 0.0f ? -1.0 : static_cast<double>(delay);
    // The sum is made in double and then narrowed to float, as Update narrows the current time, so
    // both sides of the due test have the same precision. At time 10, a delay of 0.5 gives 10.5
    // and a delay of 0 gives 9.
    call.m_Time = static_cast<float>(clock.m_Time + offset);
    // Scheduled in frame 7, a next-frame call stores 8 and is skipped while the frame count is
    // still 7.
    call.m_Frame = (mode & kDelayedCallNextFrame) ? clock.m_FrameCount + 1 : -1;
    call.m_RepeatRate = repeatRate;
    call.m_Repeat = repeatRate != 0.0f;
    call.m_UserData = userData;
    call.m_Callback = callback;
    call.m_Cleanup = cleanup;
    call.m_Object = target;
    call.m_LiveTarget = liveTarget;
    call.m_Mode = mode;
    // Inside a pass this is the number of the running pass, which makes Update skip the call.
    // Outside one it is the number of an earlier pass, so the next pass may run it.
    call.m_PassStamp = manager.m_PassCount;
    manager.Insert(call);
}

void DelayedCallManager::Insert(const DelayedCall& call)
{
    // Most calls are due no earlier than everything queued (a pass re-queues what it runs for
    // later): they go at the end without a descent of the tree. The end is also the place among
    // equal due times, after them.
    if (m_Queue.empty() || !(call.m_Time < m_Queue.rbegin()->first))
        m_Queue.emplace_hint(m_Queue.end(), call.m_Time, call);
    else
        m_Queue.emplace(call.m_Time, call);
}

void DelayedCallManager::Remove(iterator it, bool runCleanup)
{
    // Every active walk is checked, not just the innermost: a callback may cancel the entry that
    // an outer pass would visit next. Erasing from a multimap invalidates only iterators to the
    // erased entry, so the other positions stay good.
    for (Walk* walk = m_Walk; walk; walk = walk->m_Outer)
    {
        if (walk->m_Next == it)
            ++walk->m_Next;
    }
    // Copied out because the erase frees the entry. The cleanup runs last, when the queue and the
    // walks are consistent again, since it may cancel more calls.
    DelayedCallCleanup* cleanup = it->second.m_Cleanup;
    void* userData = it->second.m_UserData;
    m_Queue.erase(it);
    if (runCleanup && cleanup && userData)
        cleanup(userData);
}

template <class Predicate> void DelayedCallManager::RemoveIf(Predicate predicate)
{
    // Cleanups and match functions may cancel more calls: walk as a pass does.
    Walk walk = {m_Queue.begin(), m_Walk};
    m_Walk = &walk;
    while (walk.m_Next != m_Queue.end())
    {
        // Steps on before the entry can be erased. If its cleanup then removes the new next entry,
        // Remove finds this walk in the chain and advances it.
        iterator it = walk.m_Next++;
        if (predicate(it->second))
            Remove(it, true);
    }
    // The walk lives on this stack frame, so it must be unlinked before returning.
    m_Walk = walk.m_Outer;
}

void DelayedCallManager::CancelCalls(PPtr<Object> target, DelayedCallFunction* callback, DelayedCallMatch* match,
                                     void* matchData)
{
    // Compares instance IDs rather than pointers. Schedule stores the PPtr for live targets too,
    // so both kinds of call are found.
    const int targetID = target.GetInstanceID();
    RemoveIf(
        [=](const DelayedCall& call)
        {
            return call.m_Object.GetInstanceID() == targetID && call.m_Callback == callback &&
                   (!match || match(call.m_UserData, matchData));
        });
}

// Iterates without registering a walk, so unlike in the cancel functions the match function must
// not change the queue.
bool DelayedCallManager::HasCall(PPtr<Object> target, DelayedCallFunction* callback, DelayedCallMatch* match,
                                 void* matchData) const
{
    const int targetID = target.GetInstanceID();
    for (const Container::value_type& entry : m_Queue)
    {
        const DelayedCall& call = entry.second;
        if (call.m_Object.GetInstanceID() == targetID && call.m_Callback == callback &&
            (!match || match(call.m_UserData, matchData)))
            return true;
    }
    return false;
}

void DelayedCallManager::CancelAllCalls(PPtr<Object> target)
{
    const int targetID = target.GetInstanceID();
    RemoveIf([=](const DelayedCall& call) { return call.m_Object.GetInstanceID() == targetID; });
}

void DelayedCallManager::CancelCallsWithCallbacks(PPtr<Object> target, DelayedCallFunction* callback1,
                                                  DelayedCallFunction* callback2)
{
    const int targetID = target.GetInstanceID();
    RemoveIf(
        [=](const DelayedCall& call)
        {
            return call.m_Object.GetInstanceID() == targetID &&
                   (call.m_Callback == callback1 || call.m_Callback == callback2);
        });
}

void DelayedCallManager::Update(DelayedCallMode mask)
{
    // The clock is read once, so the whole pass works with one time and one frame count, whatever
    // its callbacks do.
    const GameClockReading clock = ReadGameClock();
    const float now = static_cast<float>(clock.m_Time);
    const int frame = clock.m_FrameCount;
    // Wraps instead of overflowing after 2^31 passes.
    m_PassCount = static_cast<int>(static_cast<unsigned>(m_PassCount) + 1u);
    const int pass = m_PassCount;

    Walk walk = {m_Queue.begin(), m_Walk};
    m_Walk = &walk;
    // The queue is ordered by due time, so the first call that is not due ends the pass. Due calls
    // that fail the tests below are stepped over and stay queued.
    while (walk.m_Next != m_Queue.end() && walk.m_Next->first <= now)
    {
        iterator it = walk.m_Next++;
        DelayedCall& call = it->second;
        // Calls scheduled during this pass wait for a later one.
        if (!(call.m_Mode & mask) || call.m_PassStamp == pass || call.m_Frame > frame)
            continue;

        // The target is resolved just before its call runs, so one destroyed by an earlier
        // callback of the same pass is noticed here and its call dropped.
        Object* target = call.m_LiveTarget ? call.m_LiveTarget : static_cast<Object*>(call.m_Object);
        if (!target)
        {
            Remove(it, true);
            continue;
        }

        if (call.m_Repeat)
        {
            // Re-queue before the callback runs, so the callback can cancel its own next run.
            DelayedCall next = call;
            // Counts from the old due time, not from now, so late frames cause no drift: a call
            // due at 0.11 with rate 0.1 that runs at 0.12 is next due at 0.21. A rate of -1 keeps
            // the call permanently due, leaving the pace to the next-frame bit.
            next.m_Time += next.m_RepeatRate;
            if (next.m_Mode & kDelayedCallNextFrame)
                next.m_Frame = frame + 1;
            Insert(next);
            Remove(it, false);
            // Runs from the local copy, as the entry behind `call` is already erased. No cleanup
            // follows, because the re-queued call still uses the user data.
            next.m_Callback(target, next.m_UserData);
        }
        else
        {
            // Copied because Remove frees the entry. It leaves the queue before the callback runs,
            // so a cancel from inside the callback cannot free the user data while it is in use.
            const DelayedCall done = call;
            Remove(it, false);
            done.m_Callback(target, done.m_UserData);
            if (done.m_Cleanup && done.m_UserData)
                done.m_Cleanup(done.m_UserData);
        }
    }
    m_Walk = walk.m_Outer;
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

bool HasDelayedCallManager()
{
    return GetGameManagerIfExists(ManagerContext::kDelayedCallManager) != nullptr;
}

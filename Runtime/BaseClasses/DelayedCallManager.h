// DelayedCallManager: the global queue of calls delayed by time or to a point of the frame
// (slot 9): delayed destroys, script invokes and repeated invokes, coroutines waiting for the next
// frame or for a download. Calls wait ordered by due time; each pass of the queue runs the due
// calls whose mode shares a bit with the pass mask. A call dies with its target object.
//
// Main thread only. Callbacks may schedule, cancel and destroy freely during a pass.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/FlagSet.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstddef>
#include <functional>
#include <map>

// Mode bits of a call: the passes that may run it, and the next-frame bit. A pass's mask is a set of
// the same bits.
typedef FlagSet<struct DelayedCallModeTag> DelayedCallMode;
// After each fixed step.
constexpr DelayedCallMode kDelayedCallFixedStep = DelayedCallMode::FromBits(1);
// After the script Update, and again after LateUpdate.
constexpr DelayedCallMode kDelayedCallAfterUpdate = DelayedCallMode::FromBits(2);
// Early in each frame, before the fixed steps.
constexpr DelayedCallMode kDelayedCallFrameStart = DelayedCallMode::FromBits(4);
// Never in the frame that scheduled (or last ran) the call.
constexpr DelayedCallMode kDelayedCallNextFrame = DelayedCallMode::FromBits(8);
// After a level was loaded.
constexpr DelayedCallMode kDelayedCallAfterLevelLoad = DelayedCallMode::FromBits(16);
// After the frame was rendered.
constexpr DelayedCallMode kDelayedCallEndOfFrame = DelayedCallMode::FromBits(32);

// The game clock the queue is ordered by: the active game time in seconds (the fixed clock
// during a fixed step) and the frame count. The player loop provides it, so that this layer
// needs no time manager; until a reader is installed both read 0.
struct GameClockReading
{
    double m_Time;
    int m_FrameCount;
};
typedef GameClockReading (*GameClockReader)();
void SetDelayedCallClock(GameClockReader reader); // null: no clock

typedef void DelayedCallFunction(Object* target, void* userData);
typedef void DelayedCallCleanup(void* userData);
// True when a call with this user data is the one asked for.
typedef bool DelayedCallMatch(void* callUserData, void* matchData);

// Allocator of the queue's nodes: single nodes come from one process-wide pool of blocks the
// size of a node (104 bytes here), not from the general heap. Main thread only, like the queue.
template <class T> class DelayedCallNodeAllocator
{
public:
    typedef T value_type;

    DelayedCallNodeAllocator() noexcept {}
    template <class U> DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&) noexcept {}

    // Never null: the queue has no failure path, so exhaustion ends the process.
    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks are only heap-aligned");
        if (count != 1)
            return static_cast<T*>(GetDefaultAllocator().Allocate(count * sizeof(T)));
        void* p = GetPool().Allocate();
        if (!p)
            FatalOutOfMemory(sizeof(T), "DelayedCallManager");
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t count)
    {
        if (count == 1)
            GetPool().Deallocate(p);
        else
            GetDefaultAllocator().Deallocate(p);
    }

    template <class U> bool operator==(const DelayedCallNodeAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const DelayedCallNodeAllocator<U>&) const noexcept { return false; }

private:
    // Made on first use and never destroyed: a queue may outlive static destruction.
    static MemoryPool& GetPool()
    {
        static MemoryPool* s_Pool = new MemoryPool(true, "mempoolalloc", sizeof(T), 0x8000);
        return *s_Pool;
    }
};

class DelayedCallManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(DelayedCallManager, GlobalGameManager)

    // No serialized fields of its own.

public:
    DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Removes the target's queued calls of this callback; with a match function, only those it
    // accepts. Each removed call's cleanup runs.
    void CancelCalls(PPtr<Object> target, DelayedCallFunction* callback, DelayedCallMatch* match = nullptr,
                     void* matchData = nullptr);
    bool HasCall(PPtr<Object> target, DelayedCallFunction* callback, DelayedCallMatch* match = nullptr,
                 void* matchData = nullptr) const;
    void CancelAllCalls(PPtr<Object> target);
    void CancelCallsWithCallbacks(PPtr<Object> target, DelayedCallFunction* callback1, DelayedCallFunction* callback2);

    // One pass: runs, in due-time order, every due call whose mode shares a bit with the mask,
    // that was not scheduled during this pass and whose frame has come. Calls whose target is
    // gone are dropped on the way.
    void Update(DelayedCallMode mask);

protected:
    // Runs the cleanup of every queued call that has both cleanup and user data.
    ~DelayedCallManager() override;

private:
    friend void ScheduleDelayedCall(DelayedCallFunction* callback, PPtr<Object> target, float delay, void* userData,
                                    float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode);
    friend void ScheduleDelayedCallForLiveTarget(DelayedCallFunction* callback, Object& target, float delay,
                                                 void* userData, float repeatRate, DelayedCallCleanup* cleanup,
                                                 DelayedCallMode mode);
    static void Schedule(DelayedCallFunction* callback, PPtr<Object> target, Object* liveTarget, float delay,
                         void* userData, float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode);

    struct DelayedCall
    {
        float m_Time; // due time, seconds of game time
        int m_Frame;  // first frame count it may run in; -1 any
        float m_RepeatRate;
        bool m_Repeat; // repeat rate is not 0
        void* m_UserData;
        DelayedCallFunction* m_Callback;
        DelayedCallCleanup* m_Cleanup;
        PPtr<Object> m_Object;
        Object* m_LiveTarget; // set when the target cancels the call before it dies: no lookup
        DelayedCallMode m_Mode;
        int m_PassStamp; // pass counter when scheduled
    };
    // Equal due times keep their scheduling order (inserts go after equal keys).
    typedef std::multimap<float, DelayedCall, std::less<float>,
                          DelayedCallNodeAllocator<std::pair<const float, DelayedCall>>>
        Container;
    typedef Container::iterator iterator;

    // A walk over the queue that runs outside code (a pass or a cancel); removals move a
    // walk's next entry on first. Walks nest when a callback runs another pass.
    struct Walk
    {
        iterator m_Next;
        Walk* m_Outer;
    };

    // Queues after the calls of equal due time.
    void Insert(const DelayedCall& call);
    // Erases an entry, moving any walk that would visit it next; then, when asked, runs the
    // cleanup.
    void Remove(iterator it, bool runCleanup);
    template <class Predicate> void RemoveIf(Predicate predicate);

    Container m_Queue;
    Walk* m_Walk; // the innermost walk; null outside one
    int m_PassCount;
};

DelayedCallManager& GetDelayedCallManager(); // slot 9; callers run only while it is filled
bool HasDelayedCallManager();

// Queues a call of callback(target, userData) for `delay` seconds of game time from now (0: due
// at once). A non-zero repeat rate re-queues it that much later after every run. `cleanup`
// frees the user data when the call is dropped or after its last run. Mode: DelayedCallMode bits.
void ScheduleDelayedCall(DelayedCallFunction* callback, PPtr<Object> target, float delay, void* userData,
                         float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode);
// The same for a target that cancels this call itself before it is destroyed (a script behaviour
// and its coroutine continuations): passes use the target as it is instead of looking it up by
// instance ID, which in long passes costs more than the call.
void ScheduleDelayedCallForLiveTarget(DelayedCallFunction* callback, Object& target, float delay, void* userData,
                                      float repeatRate, DelayedCallCleanup* cleanup, DelayedCallMode mode);

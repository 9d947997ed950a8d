// Test support: whether a way of deleting objects runs their destructors outside the object-table
// lock. The object's destructor takes a lock that another thread holds while it waits for the
// table's lock (the order the persistent manager's locks come in); were the destructor run under
// the table lock, the two threads would wait for each other for ever. A generous deadline turns
// that deadlock into a failure instead of a hang.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Threads/Mutex.h"
#include "tests/Deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Its destructor runs a hook: the stand-in for a destructor that notifies other systems.
class HookedDestructorObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int kClassID = 198;
    HookedDestructorObject(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    static std::function<void()>& OnDestroy()
    {
        static std::function<void()> s_OnDestroy;
        return s_OnDestroy;
    }

protected:
    ~HookedDestructorObject() override
    {
        if (OnDestroy())
            OnDestroy()();
    }
};

// Makes a HookedDestructorObject (prepare may refer to it from elsewhere), deletes it through
// destroy, and expects its destructor to have run outside the table lock, after it left the table.
inline void ExpectDestructorRunsOutsideTheTableLock(const char* name, const std::function<void(Object*)>& destroy,
                                                    const std::function<void(Object*)>& prepare = nullptr)
{
    RegisterTestClass<HookedDestructorObject>("HookedDestructorObject");
    Mutex otherLock;
    std::mutex eventMutex;
    std::condition_variable event;
    bool otherHeld = false;
    bool tableReached = false;
    bool reachedInTime = false;
    bool destroyed = false;
    Object* foundDuringDestruction = nullptr;
    std::thread contender;

    Object* object = CreateObjectFromClassId(HookedDestructorObject::kClassID, 0, nullptr, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    if (prepare)
        prepare(object);
    const int instanceID = object->GetInstanceID();
    HookedDestructorObject::OnDestroy() = [&]()
    {
        destroyed = true;
        contender = std::thread(
            [&]()
            {
                Mutex::AutoLock other(otherLock);
                {
                    std::lock_guard<std::mutex> lock(eventMutex);
                    otherHeld = true;
                }
                event.notify_all();
                Object* found = LookupObjectByInstanceId(instanceID); // the table lock, after the other
                std::lock_guard<std::mutex> lock(eventMutex);
                foundDuringDestruction = found;
                tableReached = true;
                event.notify_all();
            });
        std::unique_lock<std::mutex> lock(eventMutex);
        event.wait(lock, [&]() { return otherHeld; });
        // A deadlock shows as the contender never reaching the table.
        reachedInTime = event.wait_for(lock, std::chrono::duration<double>(kTestDeadlineSeconds / 4),
                                       [&]() { return tableReached; });
        lock.unlock();
        // Only when the contender got through: otherwise taking the lock would hang the test.
        if (reachedInTime)
            Mutex::AutoLock other(otherLock);
    };
    destroy(object);
    HookedDestructorObject::OnDestroy() = nullptr;
    if (contender.joinable())
        contender.join();
    EXPECT_TRUE(destroyed) << name << ": the object was not destroyed";
    EXPECT_TRUE(reachedInTime) << name << ": the destructor ran under the table lock";
    EXPECT_EQ(nullptr, foundDuringDestruction) << name << ": the object was still in the table";
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(instanceID)) << name;
}

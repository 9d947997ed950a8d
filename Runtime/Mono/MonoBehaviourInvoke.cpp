// MonoBehaviour's invokes: a script method called by name after a delay, once or repeating,
// through the delayed-call queue. Main thread.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodLookup.h"

#include <string>

namespace
{
// Script invokes run in the next fixed-step or after-Update pass that is due.
const DelayedCallMode kInvokeModes = kDelayedCallFixedStep | kDelayedCallAfterUpdate;
const float kMinimumInvokeRepeatRate = 0.00001f;

struct InvokeRequest
{
    std::string m_Name;
    float m_RepeatRate;
};

void FreeInvokeRequest(void* userData)
{
    delete static_cast<InvokeRequest*>(userData);
}

void InvokeByNameCallback(Object* target, void* userData)
{
    static_cast<MonoBehaviour*>(target)->InvokeMethodNamed(static_cast<InvokeRequest*>(userData)->m_Name.c_str());
}

// The first run of a repeating invoke. The repeats are due from now on, not from the first due
// time: that one may lie in the past (a delay of 0 means a second ago), and repeats due from it
// would run back to back in this very pass.
void InvokeFirstOfRepeatingCallback(Object* target, void* userData)
{
    const InvokeRequest& request = *static_cast<InvokeRequest*>(userData);
    ScheduleDelayedCall(&InvokeByNameCallback, PPtr<Object>(target), request.m_RepeatRate, new InvokeRequest(request),
                        request.m_RepeatRate, &FreeInvokeRequest, kInvokeModes);
    InvokeByNameCallback(target, userData);
}

bool IsInvokeNamed(void* callUserData, void* matchData)
{
    return static_cast<const InvokeRequest*>(callUserData)->m_Name == static_cast<const char*>(matchData);
}
} // namespace

void MonoBehaviour::InvokeDelayed(const char* name, float delay, float repeatRate)
{
    if (!(repeatRate > kMinimumInvokeRepeatRate || repeatRate == 0.0f))
    {
        RaiseOrvikException("%s", "Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    if (name == nullptr || !HasDelayedCallManager())
        return;
    InvokeRequest* request = new InvokeRequest{name, repeatRate};
    if (repeatRate != 0.0f && !(delay > 0.0f))
        ScheduleDelayedCall(&InvokeFirstOfRepeatingCallback, PPtr<Object>(this), delay, request, 0.0f,
                            &FreeInvokeRequest, kInvokeModes);
    else
        ScheduleDelayedCall(&InvokeByNameCallback, PPtr<Object>(this), delay, request, repeatRate, &FreeInvokeRequest,
                            kInvokeModes);
}

bool MonoBehaviour::IsInvoking(const char* name) const
{
    if (name == nullptr || !HasDelayedCallManager())
        return false;
    const DelayedCallManager& calls = GetDelayedCallManager();
    void* matchData = const_cast<char*>(name);
    return calls.HasCall(PPtr<Object>(this), &InvokeByNameCallback, &IsInvokeNamed, matchData) ||
           calls.HasCall(PPtr<Object>(this), &InvokeFirstOfRepeatingCallback, &IsInvokeNamed, matchData);
}

bool MonoBehaviour::IsInvokingAll() const
{
    if (!HasDelayedCallManager())
        return false;
    const DelayedCallManager& calls = GetDelayedCallManager();
    return calls.HasCall(PPtr<Object>(this), &InvokeByNameCallback) ||
           calls.HasCall(PPtr<Object>(this), &InvokeFirstOfRepeatingCallback);
}

void MonoBehaviour::CancelInvoke(const char* name)
{
    if (name == nullptr || !HasDelayedCallManager())
        return;
    DelayedCallManager& calls = GetDelayedCallManager();
    void* matchData = const_cast<char*>(name);
    calls.CancelCalls(PPtr<Object>(this), &InvokeByNameCallback, &IsInvokeNamed, matchData);
    calls.CancelCalls(PPtr<Object>(this), &InvokeFirstOfRepeatingCallback, &IsInvokeNamed, matchData);
}

void MonoBehaviour::CancelInvokeAll()
{
    if (HasDelayedCallManager())
        GetDelayedCallManager().CancelCallsWithCallbacks(PPtr<Object>(this), &InvokeByNameCallback,
                                                         &InvokeFirstOfRepeatingCallback);
}

void MonoBehaviour::InvokeMethodNamed(const char* name)
{
    MonoObject* instance = GetInstance();
    if (instance == nullptr || m_Class == nullptr)
        return;
    if (MonoMethod* method = FindParameterlessInstanceMethod(m_Class, name))
        InvokeMethodLogException(method, instance, nullptr);
}

// The internal calls of OrvikEngine.iPhoneKeyboard, sorted by method name. A keyboard object
// keeps its native KeyboardParameters in its first field; the keyboard itself is one for the
// whole process. A keyboard object without a record (destroyed) reads as closed and ignores
// setters. Destroy also runs from the finalizer on the finalizer thread: there it only queues the
// record, and the main thread frees it at its next keyboard call.
#include "Runtime/Export/iPhoneKeyboardBindings.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Misc/OnScreenKeyboard.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Threads/Thread.h"

#include <mono/metadata/object.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// Made on first use and never destroyed: finalizers may still run during static destruction.
std::mutex& ReleaseQueueMutex()
{
    static std::mutex* s_Mutex = new std::mutex;
    return *s_Mutex;
}

std::vector<KeyboardParameters*>& ReleaseQueue()
{
    static std::vector<KeyboardParameters*>* s_Queue = new std::vector<KeyboardParameters*>;
    return *s_Queue;
}

// The record field, first after the object header. The runtime's collector never moves objects.
KeyboardParameters** RecordField(MonoObject* self)
{
    return reinterpret_cast<KeyboardParameters**>(reinterpret_cast<char*>(self) + kScriptingObjectHeaderSize);
}

KeyboardParameters* GetRecord(MonoObject* self)
{
    if (self == nullptr)
        return nullptr;
    KeyboardParameters* record;
    std::memcpy(&record, RecordField(self), sizeof(record));
    return record;
}

bool IsPollOf(void* pollUserData, void* record)
{
    return pollUserData == record;
}

// A coroutine that yields a keyboard resumes at the first poll (once per frame, after Update) that
// finds it closed. The poll holds a reference of the record until its cleanup.
void KeyboardPollCallback(Object* behaviour, void* userData)
{
    if (IsKeyboardActive())
        return;
    CoroutineRecord* record = static_cast<CoroutineRecord*>(userData);
    ++record->m_RefCount;
    GetDelayedCallManager().CancelCalls(PPtr<Object>(behaviour), &KeyboardPollCallback, &IsPollOf, record);
    CoroutineContinueCallback(behaviour, record);
    ReleaseCoroutineReference(record);
}

void WaitForKeyboard(CoroutineRecord& record, void*, int)
{
    const float kEveryFrame = -1.0f;
    ++record.m_RefCount;
    ScheduleDelayedCall(&KeyboardPollCallback, PPtr<Object>(record.m_Behaviour), 0.0f, &record, kEveryFrame,
                        &CoroutineWaitCleanup, kDelayedCallAfterUpdate | kDelayedCallNextFrame);
}

void CancelKeyboardWaits(Object* behaviour)
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(behaviour), &KeyboardPollCallback);
}

void InstallKeyboardHooks()
{
    RegisterCoroutineYieldHandler(
        {[] { return GetCommonScriptingClasses().m_iPhoneKeyboard; }, &WaitForKeyboard, &CancelKeyboardWaits});
}
} // namespace

void DrainKeyboardRecordReleases()
{
    std::vector<KeyboardParameters*> drained;
    {
        std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
        drained.swap(ReleaseQueue());
    }
    for (KeyboardParameters* record : drained)
        delete record;
}

static void OrvikEngine_iPhoneKeyboard_Destroy(MonoObject* self)
{
    if (self == nullptr)
        return;
    // The finalizer and a script's call never overlap on one object (a finalized object is
    // unreachable), but the exchange keeps a double Destroy harmless.
    KeyboardParameters* record = __atomic_exchange_n(RecordField(self), nullptr, __ATOMIC_ACQ_REL);
    if (record == nullptr)
        return;
    if (Thread::CurrentThreadIsMainThread())
    {
        delete record;
        return;
    }
    std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
    ReleaseQueue().push_back(record);
}

// Small struct results go out through a pointer: by value they come back in registers, which
// the runtime's reflection invoke mishandles.
static void OrvikEngine_iPhoneKeyboard_INTERNAL_get_area(Rectf* value)
{
    *value = GetKeyboardArea();
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_active(MonoObject* self)
{
    if (self == nullptr)
        return RaiseNullException(), false;
    return GetRecord(self) != nullptr && IsKeyboardActive();
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_autorotateToLandscapeLeft()
{
    return GetKeyboardAutorotation(3);
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_autorotateToLandscapeRight()
{
    return GetKeyboardAutorotation(4);
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_autorotateToPortrait()
{
    return GetKeyboardAutorotation(1);
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_autorotateToPortraitUpsideDown()
{
    return GetKeyboardAutorotation(2);
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_done(MonoObject* self)
{
    if (self == nullptr)
        return RaiseNullException(), false;
    return GetRecord(self) != nullptr && IsKeyboardDone();
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_hideInput()
{
    return GetKeyboardHideInput();
}

static MonoString* OrvikEngine_iPhoneKeyboard_get_text(MonoObject* self)
{
    if (self == nullptr)
        return RaiseNullException(), nullptr;
    const KeyboardParameters* record = GetRecord(self);
    return CreateManagedStringFromString(record != nullptr ? GetKeyboardText(record->m_Multiline) : std::string());
}

static mono_bool OrvikEngine_iPhoneKeyboard_get_visible()
{
    return IsKeyboardVisible();
}

static void OrvikEngine_iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper(
    MonoObject* self, iPhoneKeyboard_InternalConstructorHelperArguments* arguments)
{
    if (self == nullptr || arguments == nullptr)
        return RaiseNullException();
    DrainKeyboardRecordReleases();
    KeyboardParameters* record = new KeyboardParameters;
    // Beyond int's range is no keyboard type either: the keyboard treats it as the default.
    record->m_KeyboardType = arguments->m_KeyboardType <= 7 ? static_cast<int>(arguments->m_KeyboardType) : -1;
    record->m_Placeholder = ManagedStringToString(arguments->m_Placeholder);
    record->m_Autocorrection = arguments->m_Autocorrection != 0;
    record->m_Multiline = arguments->m_Multiline != 0;
    record->m_Secure = arguments->m_Secure != 0;
    record->m_Alert = arguments->m_Alert != 0;
    // A second construction of the same object (reflection) must not leak the first record.
    delete GetRecord(self);
    std::memcpy(RecordField(self), &record, sizeof(record));
    SetKeyboardText(record->m_Multiline, ManagedStringToString(arguments->m_Text));
    ShowKeyboard(*record);
}

static void OrvikEngine_iPhoneKeyboard_set_active(MonoObject* self, mono_bool active)
{
    if (self == nullptr)
        return RaiseNullException();
    DrainKeyboardRecordReleases();
    const KeyboardParameters* record = GetRecord(self);
    if (record == nullptr)
        return;
    if (active)
        ShowKeyboard(*record);
    else
        HideKeyboard();
}

static void OrvikEngine_iPhoneKeyboard_set_autorotateToLandscapeLeft(mono_bool allowed)
{
    SetKeyboardAutorotation(3, allowed);
}

static void OrvikEngine_iPhoneKeyboard_set_autorotateToLandscapeRight(mono_bool allowed)
{
    SetKeyboardAutorotation(4, allowed);
}

static void OrvikEngine_iPhoneKeyboard_set_autorotateToPortrait(mono_bool allowed)
{
    SetKeyboardAutorotation(1, allowed);
}

static void OrvikEngine_iPhoneKeyboard_set_autorotateToPortraitUpsideDown(mono_bool allowed)
{
    SetKeyboardAutorotation(2, allowed);
}

static void OrvikEngine_iPhoneKeyboard_set_hideInput(mono_bool hide)
{
    SetKeyboardHideInput(hide);
}

static void OrvikEngine_iPhoneKeyboard_set_text(MonoObject* self, MonoString* text)
{
    if (self == nullptr)
        return RaiseNullException();
    if (const KeyboardParameters* record = GetRecord(self))
        SetKeyboardText(record->m_Multiline, ManagedStringToString(text));
}

static const InternalCallEntry kiPhoneKeyboardBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, Destroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, INTERNAL_get_area),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_autorotateToLandscapeLeft),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_autorotateToLandscapeRight),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_autorotateToPortrait),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_autorotateToPortraitUpsideDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_done),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_hideInput),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_text),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, get_visible),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, iPhoneKeyboard_InternalConstructorHelper),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_autorotateToLandscapeLeft),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_autorotateToLandscapeRight),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_autorotateToPortrait),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_autorotateToPortraitUpsideDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_hideInput),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneKeyboard, set_text),
};

const InternalCallTable kiPhoneKeyboardBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kiPhoneKeyboardBindingsEntries, &InstallKeyboardHooks);

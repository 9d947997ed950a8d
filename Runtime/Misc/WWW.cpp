// WWW: the request's shared state, feeding the web stream, the main-thread release queue and the
// coroutine poll.
#include "Runtime/Misc/WWW.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "Runtime/Threads/HandleReferences.h"

namespace
{
// Made on first use and never destroyed: finalizers may still run during static destruction.
HandleReferences<WWW>& ScriptingReferences()
{
    static HandleReferences<WWW>* s_References = new HandleReferences<WWW>();
    return *s_References;
}

// After Update, from the next frame on, re-queued every frame.
const DelayedCallMode kPollMode = kDelayedCallAfterUpdate | kDelayedCallNextFrame;
const float kPollRepeatRate = -1.0f;

struct RequestPoll
{
    WWW* m_Request;
    void (*m_Resume)(Object* behaviour, void* resumeData);
    void* m_ResumeData;
    void (*m_Finish)(void* resumeData);
    bool m_Resuming; // the poll resumes now; its end waits until the resume returned
};

void EndPoll(RequestPoll* poll)
{
    poll->m_Request->Release();
    poll->m_Finish(poll->m_ResumeData);
    delete poll;
}

void RequestPollCleanup(void* userData)
{
    RequestPoll* poll = static_cast<RequestPoll*>(userData);
    if (!poll->m_Resuming)
        EndPoll(poll);
}

bool IsPoll(void* callUserData, void* poll)
{
    return callUserData == poll;
}

void RequestPollCallback(Object* behaviour, void* userData)
{
    RequestPoll* poll = static_cast<RequestPoll*>(userData);
    if (!poll->m_Request->IsDone())
        return;
    // Off the queue first, so that the resumed code may wait again or stop its coroutines; the
    // poll's references (the request, the resume data) stay held until the resume returned.
    poll->m_Resuming = true;
    GetDelayedCallManager().CancelCalls(PPtr<Object>(behaviour), &RequestPollCallback, &IsPoll, poll);
    poll->m_Resume(behaviour, poll->m_ResumeData);
    EndPoll(poll);
}
} // namespace

WWW::WWW()
    : m_WebStream(nullptr), m_WebStreamChecked(false), m_BytesFed(0), m_LastChunkFed(false), m_Cached(false),
      m_CacheVersion(0), m_ThreadPriority(kDefaultThreadPriority)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(priority);
}

void WWW::FeedWebStream(bool lastChunk)
{
    if (m_LastChunkFed)
        return;
    m_LastChunkFed = lastChunk;
    if (!m_WebStreamChecked)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const size_t size = GetPartialSize();
        WebStreamHeader header;
        const OrvikWebStream::ParseResult result =
            size > 0 ? OrvikWebStream::ParseHeader(header, data, data + size) : OrvikWebStream::kNeedMoreBytes;
        UnlockPartialData();
        if (result == OrvikWebStream::kParsed)
        {
            m_WebStream = new OrvikWebStream(nullptr, 0);
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            m_WebStream->Retain();
            m_WebStreamChecked = true;
        }
        // A stream's header lies within its first block: beyond that (or at the end) an
        // incomplete header means an ordinary download, and the question is not asked again.
        else if (result == OrvikWebStream::kNotWebStream || lastChunk || size >= size_t(OrvikWebStream::kBlockSize))
            m_WebStreamChecked = true;
    }
    if (m_WebStream != nullptr)
    {
        const size_t size = GetPartialSize();
        m_WebStream->FeedData(GetPartialData() + m_BytesFed, size - m_BytesFed, lastChunk);
        m_BytesFed = size;
    }
}

void WWW::AddScriptingReference(WWW* request)
{
    if (request != nullptr)
        ScriptingReferences().Add(request);
}

bool WWW::TakeScriptingReference(WWW* request)
{
    return ScriptingReferences().Take(request);
}

void WWW::QueueMainThreadRelease(WWW* request)
{
    ScriptingReferences().QueueRelease(request);
}

void WWW::DrainMainThreadReleases()
{
    ScriptingReferences().Drain();
}

void WWW::ReleaseScriptingReferences()
{
    ScriptingReferences().ReleaseAll();
}

void WaitForWWW(WWW* request, Object* behaviour, void (*resume)(Object* behaviour, void* resumeData), void* resumeData,
                void (*finish)(void* resumeData))
{
    request->Retain();
    RequestPoll* poll = new RequestPoll{request, resume, resumeData, finish, false};
    ScheduleDelayedCall(&RequestPollCallback, PPtr<Object>(behaviour), 0.0f, poll, kPollRepeatRate, &RequestPollCleanup,
                        kPollMode);
}

void QueueRequestPollForCoroutine(WWW* request, void (*continueCallback)(Object* behaviour, void* record),
                                  Object* behaviour, void* record, void (*cleanup)(void* record))
{
    WaitForWWW(request, behaviour, continueCallback, record, cleanup);
}

void CancelWWWWaits(Object* behaviour)
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(behaviour), &RequestPollCallback);
}

// WWW: the engine's download request as scripts and asset bundles see it: reference counted,
// downloading into one growing buffer, reporting progress, completion, errors and the received
// bytes, and feeding a web stream while it arrives when the download is one. The platform makes
// plain requests (CreateWWW); WWWCached stands for downloads through the cache.
//
// A coroutine that yields a request waits for it through WaitForWWW: a poll in the delayed-call
// queue that resumes the coroutine in the first frame's after-Update pass that finds it done.
//
// Threads: main thread (downloads are delivered there too), except AddScriptingReference,
// TakeScriptingReference and QueueMainThreadRelease (any thread: the managed handles' finalizers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class Object;
class OrvikWebStream;

class WWW
{
public:
    enum RequestType
    {
        kPlainRequest = 1,
        kCachedRequest = 2,
    };
    // The only policy here: callers refuse data for any other answer.
    static constexpr int kSecurityPolicyAllowAccess = 1;
    static constexpr int kDefaultThreadPriority = 2; // normal
    // Request header name to value, sent in map order.
    typedef std::map<std::string, std::string> HeaderMap;

    WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // References: a new request holds none until its creator's Retain. Dropping the last one
    // frees a finished request; an unfinished one is cancelled and freed once its transfer ends.
    virtual void Retain() = 0;
    virtual void Release() = 0;

    // The downloaded bytes (all of them once done) and the bytes received so far.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    // Estimated seconds left; nothing reads it.
    virtual float GetETA() = 0;
    // Hold the received bytes still while reading them (downloads arrive on this thread: no-ops).
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;

    // Stops the download; it then ends with an error.
    virtual void Cancel() = 0;
    // True once the download finished or failed.
    virtual bool IsDone() = 0;
    // Received over expected bytes, 0 to 1; 0 while the expected length is unknown.
    virtual float GetProgress() = 0;
    // 1 once a response arrived, else 0.
    virtual float GetUploadProgress() = 0;
    // The error text, or null.
    virtual const char* GetError() = 0;
    // The request URL without user name and password.
    virtual const std::string& GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    // True when the data may be read now: finished without an error.
    virtual bool HasDownloaded() = 0;
    // Waits until the web stream, if any, has decompressed everything. False, without waiting,
    // while the download still runs (its data arrive on this thread).
    virtual bool WaitForWebStream() = 0;
    virtual int GetSecurityPolicy() { return kSecurityPolicyAllowAccess; }
    virtual int GetType() = 0;
    // The web stream the download turned out to be, or null.
    virtual OrvikWebStream* GetWebStream() { return m_WebStream; }
    // Stored, and applied to the web stream's decompression thread when there is one.
    virtual void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_ThreadPriority; }

    // A managed handle owns one reference, recorded here. On the main thread the handle takes it
    // back (false: shut-down released it already) and releases it; off the main thread (its
    // finalizer) the release waits for the next drain, each frame and before the runtime stops.
    // Shut-down then releases what handles still own (see HandleReferences.h).
    static void AddScriptingReference(WWW* request);
    static bool TakeScriptingReference(WWW* request);
    static void QueueMainThreadRelease(WWW* request);
    static void DrainMainThreadReleases();
    static void ReleaseScriptingReferences();

protected:
    virtual ~WWW();

    // After each received chunk and once at the end (lastChunk): answers whether the download
    // is a web stream as soon as its header is in, then hands the stream the bytes not fed yet.
    void FeedWebStream(bool lastChunk);

    OrvikWebStream* m_WebStream; // one reference held
    bool m_WebStreamChecked;     // the header question is answered
    size_t m_BytesFed;           // bytes already handed to the web stream
    bool m_LastChunkFed;
    bool m_Cached;      // unset here: no download goes through the cache
    int m_CacheVersion; // unset here
    int m_ThreadPriority;
    std::string m_ResponseHeaders; // never filled on this platform
};

// A new plain request with no reference yet, started at once. A body of length 0 or -1, or no
// body, makes a GET; the headers go with either method. Platform layer.
WWW* CreateWWW(const std::string& url, const uint8_t* postData, int postLength, const WWW::HeaderMap& headers);
// A GET on a transfer of its own, run to its end before returning (at most timeoutSeconds, then
// it fails): the request is done, with no reference yet. Platform layer.
WWW* CreateWWWAndWait(const std::string& url, double timeoutSeconds);

// Polls the request once per frame after Update (from the next frame on) for the behaviour: the
// first poll that finds it done calls resume (behaviour, resumeData) and removes itself. The
// poll holds a reference of the request; when it goes (done, cancelled or its behaviour
// destroyed) it drops that and calls finish (resumeData).
void WaitForWWW(WWW* request, Object* behaviour, void (*resume)(Object* behaviour, void* resumeData), void* resumeData,
                void (*finish)(void* resumeData));
// The scheduler's row for a coroutine that yields a request: WaitForWWW with the coroutine's
// continue callback, record and cleanup.
void QueueRequestPollForCoroutine(WWW* request, void (*continueCallback)(Object* behaviour, void* record),
                                  Object* behaviour, void* record, void (*cleanup)(void* record));
// Removes the behaviour's request polls (each one's finish runs).
void CancelWWWWaits(Object* behaviour);

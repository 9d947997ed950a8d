// The internal calls of OrvikEngine.WWW, sorted by method name. The managed object keeps the
// request's address in its first field and owns one reference; DestroyWWW gives it back and
// clears the field, after which every call but get_error raises "WWW class has already been
// disposed.". The finalizer's DestroyWWW runs on the finalizer thread, so it only queues the
// release for the main thread.
#include "Runtime/Export/WWWBindings.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Threads/MainThreadReleases.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <strings.h>

namespace
{
// Text of the null reference exception raised when GetRequest finds no request. It is passed as an
// argument to a "%s" format, so the text itself is never read as a format string.
const char kDisposedText[] = "WWW class has already been disposed.";
const char kCachedDataText[] = "WWWCached data can only be accessed using the assetBundle property!";
const char kNoPolicyText[] = "No valid crossdomain policy available to allow access";

// Answers null both for a null wrapper and for an object whose field DestroyWWW has cleared, so
// callers need only one null test before using the request. The pointer is borrowed: no reference
// is added here.
WWW* GetRequest(ScriptingObject* self)
{
    WWW* request = nullptr;
    // The field is raw memory just past the object header, so memcpy reads the pointer without
    // treating the managed object as a C++ type.
    if (self != nullptr)
        std::memcpy(&request, reinterpret_cast<const char*>(self) + kScriptingObjectHeaderSize, sizeof(request));
    return request;
}

// Stores the address and nothing more; reference counts are the caller's business. Unlike
// GetRequest it does not test self, which must not be null.
void SetRequest(ScriptingObject* self, WWW* request)
{
    std::memcpy(reinterpret_cast<char*>(self) + kScriptingObjectHeaderSize, &request, sizeof(request));
}

// A cached request holds no raw data: logged, and the caller answers null.
bool RefuseCachedRequest(WWW& request)
{
    if (request.GetType() != WWW::kCachedRequest)
        return false;
    ErrorString(kCachedDataText);
    return true;
}

// Takes the creator's reference and stores the request in the managed object.
void Adopt(ScriptingObject* self, WWW* request)
{
    // The new request is retained and entered among the scripting references before the old one is
    // let go. That entry is what DestroyWWW later takes back before it releases.
    request->Retain();
    WWW::AddScriptingReference(request);
    WWW* old = GetRequest(self);
    // An object initialised a second time still holds its earlier request, which has to be given
    // up before its address is overwritten. Release follows only when TakeScriptingReference says
    // the reference was there to take, so it is not given back twice.
    if (old != nullptr && WWW::TakeScriptingReference(old))
        old->Release();
    SetRequest(self, request);
}

// Name and value alternate; a trailing name without a value is ignored. Of names that differ
// only in case, the later pair stands.
WWW::HeaderMap HeadersFromArray(MonoArray* headers)
{
    WWW::HeaderMap map;
    const size_t count = GetManagedArrayLengthOrZero(headers);
    MonoString** texts = count > 0 ? GetManagedArrayData<MonoString*>(headers) : nullptr;
    // The bound is written as i + 1 < count because count is unsigned: count - 1 would wrap around
    // for an empty array. With three elements only i = 0 runs, and texts[2] is left alone; with
    // none, the null texts is never read.
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        const std::string name = ManagedStringToString(texts[i]);
        // Drops each earlier name that matches without regard to case, since the map itself may
        // keep both spellings. The array {"Accept", "a", "ACCEPT", "b"} ends as the single entry
        // ACCEPT: b. The iterator returned by erase keeps the walk valid after a removal.
        for (WWW::HeaderMap::iterator it = map.begin(); it != map.end();)
            it = strcasecmp(it->first.c_str(), name.c_str()) == 0 ? map.erase(it) : std::next(it);
        map[name] = ManagedStringToString(texts[i + 1]);
    }
    return map;
}
} // namespace

static void OrvikEngine_WWW_ctor(ScriptingObject* self, MonoString* url, int version)
{
    Adopt(self, new WWWCached(ManagedStringToString(url), version));
}

// A second call finds the field empty and returns, so disposing and then finalizing the same
// object gives back one reference only. The cancel flag counts only on the main thread; the queued
// path does not look at it.
static void OrvikEngine_WWW_DestroyWWW(ScriptingObject* self, mono_bool cancel)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return;
    // Cleared before the thread test, so on both paths the managed object has stopped naming the
    // request by the time its reference is queued or released.
    SetRequest(self, nullptr);
    if (!Thread::CurrentThreadIsMainThread())
    {
        WWW::QueueMainThreadRelease(request);
        return;
    }
    // A false answer means the scripting reference is already gone, so the call ends before the
    // request is dereferenced.
    if (!WWW::TakeScriptingReference(request))
        return;
    // Cancelling comes before Release, while the reference still keeps the request alive.
    if (cancel)
        request->Cancel();
    request->Release();
}

// Blocks the caller until the request ends or kGetURLTimeoutSeconds runs out. The request never
// reaches a managed object, so it is held by a plain Retain and Release pair and stays out of the
// scripting references. A refused policy raises a security exception; any other failure is logged
// and gives an empty string, not null.
static MonoString* OrvikEngine_WWW_GetURL(MonoString* url)
{
    WWW* request = CreateWWWAndWait(ManagedStringToString(url), kGetURLTimeoutSeconds);
    request->Retain();
    if (request->GetSecurityPolicy() != WWW::kSecurityPolicyAllowAccess)
    {
        // Given back before raising, so that this early exit also balances the Retain above.
        request->Release();
        return RaiseSecurityException("%s", kNoPolicyText), nullptr;
    }
    MonoString* text;
    // The string is built from the request's own buffer, so this has to happen before the Release
    // below.
    if (request->HasDownloaded())
        text = CreateManagedStringFromBytes(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    else
    {
        // The request can lack data without reporting an error, and then "no data" stands in the
        // message. Both the URL and the error text are read while the reference is held.
        const char* error = request->GetError();
        ErrorString(FormatString("GetURL failed for %s: %s", request->GetUrl().c_str(), error ? error : "no data"));
        text = CreateManagedString("");
    }
    request->Release();
    return text;
}

// A clip streamed from the request; null when its file type cannot stream here.
static MonoObject* OrvikEngine_WWW_GetAudioClip(ScriptingObject* self, mono_bool threeD)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    if (RefuseCachedRequest(*request))
        return nullptr;
    AudioClip* clip =
        static_cast<AudioClip*>(CreateObjectFromClassId(kClassIDAudioClip, 0, nullptr, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    clip->Reset();
    clip->Set3D(threeD != 0);
    // On failure the new clip has no wrapper yet and nothing else to hand it to, so it is
    // destroyed here before null is returned.
    if (!clip->InitStream(request))
    {
        DestroyEngineObject(clip);
        return nullptr;
    }
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(clip));
}

// Starts an ordinary request, where the constructor call starts a cached one; both end in Adopt.
static void OrvikEngine_WWW_InitWWW(ScriptingObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    const uint8_t* data = postData != nullptr ? GetManagedArrayData<uint8_t>(postData) : nullptr;
    // A missing array and an empty one stay distinct: null gives a null pointer with length -1,
    // while an empty array gives length 0. Null headers simply yield an empty map.
    const int length = postData != nullptr ? int(GetManagedArrayLength(postData)) : -1;
    Adopt(self, CreateWWW(ManagedStringToString(url), data, length, HeadersFromArray(headers)));
}

// Replaces the texture's size, format and pixels by the downloaded picture; nothing before the
// download is done. Undecodable bytes leave the 8 x 8 RGB24 question mark.
static void OrvikEngine_WWW_LoadImageIntoTexture(ScriptingObject* self, ScriptingObject* textureWrapper)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText);
    if (RefuseCachedRequest(*request))
        return;
    if (!request->HasDownloaded())
        return;
    Texture2D* texture = ScriptingObjectToNative<Texture2D>(textureWrapper);
    // A texture wrapper without a native object is ignored silently, just like an unfinished
    // download; only a disposed request raises.
    if (texture == nullptr)
        return;
    LoadImageIntoTexture(*texture, request->GetData(), request->GetSize());
}

// Loads nothing: a finished request with an allowed policy only logs its URL. The policy is tested
// after the download, so an unfinished request returns quietly even if access would be refused.
static void OrvikEngine_WWW_LoadOrvikWeb(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText);
    if (!request->HasDownloaded())
        return;
    if (request->GetSecurityPolicy() != WWW::kSecurityPolicyAllowAccess)
        return RaiseSecurityException("%s", kNoPolicyText);
    LogString(FormatString("Requested loading orvik web file %s. This will only be loaded in the web player.",
                           request->GetUrl().c_str()));
}

// Ogg Vorbis does not stream on this platform: refused before the request is even looked at.
static MonoObject* OrvikEngine_WWW_get_oggVorbis(ScriptingObject*)
{
    LogAtSite(kLogSiteStreamingUnsupported, "Streaming of 'ogg' on this platform is not supported", kLogModeError);
    return nullptr;
}

// The one data accessor that does not call RefuseCachedRequest, because the asset bundle is what a
// cached request is there to deliver.
static MonoObject* OrvikEngine_WWW_get_assetBundle(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(ExtractAssetBundle(*request)));
}

// The checks run in a fixed order: disposed, cached, policy, downloaded. A refused policy
// therefore raises even before the download is done.
static MonoArray* OrvikEngine_WWW_get_bytes(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    if (RefuseCachedRequest(*request))
        return nullptr;
    if (request->GetSecurityPolicy() != WWW::kSecurityPolicyAllowAccess)
        return RaiseSecurityException("%s", kNoPolicyText), nullptr;
    // Unfinished gives an empty array, so null is left to mean a refused cached request or a
    // raised exception.
    if (!request->HasDownloaded())
        return CreateManagedArray(nullptr, 0, mono_get_byte_class());
    return CreateManagedArray(request->GetData(), request->GetSize(), mono_get_byte_class());
}

// Null means no error. A disposed object gets a text instead of an exception, so scripts can still
// ask why a request ended.
static MonoString* OrvikEngine_WWW_get_error(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return CreateManagedString("WWW request was cancelled");
    const char* error = request->GetError();
    return error != nullptr ? CreateManagedString(error) : nullptr;
}

static mono_bool OrvikEngine_WWW_get_isDone(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    // The value after the comma only satisfies the return type; the script sees the exception.
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), false;
    return request->IsDone();
}

static float OrvikEngine_WWW_get_progress(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), 0.0f;
    return request->GetProgress();
}

static MonoString* OrvikEngine_WWW_get_responseHeadersString(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    return CreateManagedStringFromString(request->GetResponseHeaders());
}

// Zero stands for an unfinished download as well as an empty one; isDone and error tell them
// apart.
static int OrvikEngine_WWW_get_size(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), 0;
    return request->HasDownloaded() ? int(request->GetSize()) : 0;
}

// A new texture holding the downloaded picture; the question mark before the download is done or
// when no decoder takes the bytes.
static MonoObject* OrvikEngine_WWW_get_texture(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    if (RefuseCachedRequest(*request))
        return nullptr;
    // Each read of the property makes another texture, so a script that needs it repeatedly should
    // keep the result.
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    // Defaults and the after-load step come first, so the loader below works on a fully set up
    // texture.
    texture->Reset();
    texture->AfterLoad(kAfterLoadMadeByCode);
    const bool ready = request->HasDownloaded();
    // Before the download is done the loader gets null and size 0, which is how the question mark
    // comes about.
    LoadImageIntoTexture(*texture, ready ? request->GetData() : nullptr, ready ? request->GetSize() : 0);
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(texture));
}

static int OrvikEngine_WWW_get_threadPriority(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), 0;
    return request->GetThreadPriority();
}

static float OrvikEngine_WWW_get_uploadProgress(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), 0.0f;
    return request->GetUploadProgress();
}

static MonoString* OrvikEngine_WWW_get_url(ScriptingObject* self)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText), nullptr;
    return CreateManagedStringFromString(request->GetUrl());
}

// The priority is handed on as given; no range is checked here.
static void OrvikEngine_WWW_set_threadPriority(ScriptingObject* self, int priority)
{
    WWW* request = GetRequest(self);
    if (request == nullptr)
        return RaiseNullExceptionFormat("%s", kDisposedText);
    request->SetThreadPriority(priority);
}

// The order is by character code, so names with a capital come before those in lower case:
// LoadOrvikWeb stands ahead of get_assetBundle.
static const InternalCallEntry kWWWBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, WWW),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, DestroyWWW),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, GetAudioClip),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, GetURL),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, InitWWW),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, LoadImageIntoTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, LoadOrvikWeb),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_assetBundle),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_bytes),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_error),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_isDone),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_oggVorbis),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_progress),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_responseHeadersString),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_size),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_texture),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_threadPriority),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_uploadProgress),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, get_url),
    ORVIK_INTERNAL_CALL(OrvikEngine, WWW, set_threadPriority),
};

namespace
{
// A coroutine that yields a request is polled once per frame; the poll holds a reference of the
// record until its cleanup.
void WaitForRequest(CoroutineRecord& record, void* request, int)
{
    // Counted before the poll is queued, so the record is already held whenever the callback or
    // the cleanup runs.
    ++record.m_RefCount;
    QueueRequestPollForCoroutine(static_cast<WWW*>(request), &CoroutineContinueCallback, record.m_Behaviour, &record,
                                 &CoroutineWaitCleanup);
}

// Connects requests to coroutines, to the main thread's release queue and to shutdown.
void InstallWWWHooks()
{
    // The class is supplied by a function, so it is looked up when asked for and not fixed at
    // installation.
    RegisterCoroutineYieldHandler({[] { return GetCommonScriptingClasses().m_WWW; }, &WaitForRequest, &CancelWWWWaits});
    // The drain carries out the releases that DestroyWWW queues from other threads.
    RegisterMainThreadReleaseDrain(&WWW::DrainMainThreadReleases);
    // Covers managed objects that still own a request at shutdown, whose DestroyWWW has not run.
    RegisterShutDownRelease(&WWW::ReleaseScriptingReferences);
}
} // namespace

// Carries InstallWWWHooks along with the entries, which is the only use of that function here; a
// plain table would leave yielded requests without their handler.
const InternalCallTable kWWWBindings = ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kWWWBindingsEntries, &InstallWWWHooks);

// The WWW bindings as scripts reach them: the header array turned into request headers (pairs,
// a trailing name ignored, case-blind names once), and the finalizer's release handed to the
// main thread.
#include "PlatformDependent/Linux/CurlWWW.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "Runtime/Threads/Thread.h"
#include "tests/Deadline.h"
#include "tests/HttpTestServer.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <thread>

namespace
{
// Drives the managed WWW class by reflection against a local HTTP server, then checks what arrived
// there and which native requests are still alive. Request allocates a bare object and calls
// InitWWW on it, RequestOf reads the native pointer back out of that object, and the tests pump
// web requests on their own thread until the transfer is done. DestroyWWW then ends the handle's
// hold, and the tests no longer follow the pointer.
class WWWBindingsTest : public ScriptFixtureTest
{
protected:
    MonoClass* RequestClass() { return GetCommonScriptingClasses().m_WWW; }

    // Looks the method up by name and argument count, so the vector's size picks the overload. A
    // missing method or a managed exception fails the test without stopping it, and a missing
    // method gives null.
    MonoObject* Invoke(MonoObject* self, const char* method, std::vector<void*> arguments)
    {
        MonoMethod* found = mono_class_get_method_from_name(RequestClass(), method, int(arguments.size()));
        EXPECT_NE(found, nullptr) << method;
        MonoObject* thrown = nullptr;
        MonoObject* result = found ? mono_runtime_invoke(found, self, arguments.data(), &thrown) : nullptr;
        EXPECT_EQ(thrown, nullptr) << method;
        return result;
    }

    WWW* RequestOf(MonoObject* handle)
    {
        WWW* request = nullptr;
        // The native pointer is the first field after the object header.
        std::memcpy(&request, reinterpret_cast<const char*>(handle) + kScriptingObjectHeaderSize, sizeof(request));
        return request;
    }

    // A managed request for the URL with the header array (null entries: none), not constructed
    // otherwise, so that only InitWWW runs.
    MonoObject* Request(const std::string& url, const std::vector<const char*>& headers)
    {
        MonoObject* handle = mono_object_new(mono_domain_get(), RequestClass());
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), headers.size());
        for (size_t i = 0; i < headers.size(); ++i)
            mono_array_setref(array, i, mono_string_new(mono_domain_get(), headers[i]));
        Invoke(handle, "InitWWW", {mono_string_new(mono_domain_get(), url.c_str()), nullptr, array});
        return handle;
    }
};

TEST_F(WWWBindingsTest, HeaderArraysMakeOnePairPerFullPairAndOneLinePerName)
{
    ASSERT_NE(RequestClass(), nullptr);
    HttpTestServer server;
    const struct
    {
        // Names and values alternate in one flat list. In the third case X-Case 2 replaces x-case
        // 1, so the later spelling and value win, and X-A is expected first although it was passed
        // last.
        std::vector<const char*> headers;
        std::vector<std::pair<std::string, std::string>> sent; // the test headers among those sent
    } cases[] = {
        {{"X-A", "1", "X-B"}, {{"X-A", "1"}}},
        {{"X-Case", "1", "x-case", "2"}, {{"x-case", "2"}}},
        {{"x-case", "1", "X-Case", "2", "X-A", "3"}, {{"X-A", "3"}, {"X-Case", "2"}}},
    };
    size_t index = 0;
    for (const auto& each : cases)
    {
        MonoObject* handle = Request(server.Url("/echo"), each.headers);
        WWW* request = RequestOf(handle);
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                PumpWebRequests();
                return request->IsDone();
            }));
        // A value type argument goes to mono_runtime_invoke as a pointer to the value; strings and
        // arrays go as the object itself.
        mono_bool cancel = false;
        Invoke(handle, "DestroyWWW", {&cancel});
        // The server keeps its requests across the cases, so the count waited for grows to 1, 2
        // and 3, and the last entry belongs to this case.
        ASSERT_TRUE(server.WaitForRequests(++index));
        std::vector<std::pair<std::string, std::string>> sent;
        const HttpTestServer::Request last = server.GetRequests().back();
        for (const auto& header : last.headers)
            if (header.first.size() > 2 && (header.first[0] == 'X' || header.first[0] == 'x') && header.first[1] == '-')
                sent.push_back(header);
        EXPECT_EQ(sent, each.sent) << index;
    }
}

TEST_F(WWWBindingsTest, TheFinalizersReleaseWaitsForTheMainThread)
{
    ASSERT_NE(RequestClass(), nullptr);
    HttpTestServer server;
    MonoObject* handle = Request(server.Url("/text"), {});
    WWW* request = RequestOf(handle);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            PumpWebRequests();
            return request->IsDone();
        }));
    const int live = CurlWWW::GetLiveCount();

    // The finalizer's call, on a thread of its own: the handle lets go, the request stays.
    MonoDomain* domain = mono_domain_get();
    std::thread finalizer(
        [&]
        {
            // A native thread must be attached to the runtime before it runs managed code, and
            // detached before it ends. The domain was read outside because the current domain is a
            // per-thread setting.
            void* attached = AttachScriptingThread(domain);
            mono_bool cancel = false;
            MonoMethod* destroy = mono_class_get_method_from_name(RequestClass(), "DestroyWWW", 1);
            void* arguments[] = {&cancel};
            MonoObject* thrown = nullptr;
            mono_runtime_invoke(destroy, handle, arguments, &thrown);
            EXPECT_EQ(thrown, nullptr);
            DetachScriptingThread(attached);
        });
    finalizer.join();
    EXPECT_EQ(RequestOf(handle), nullptr);
    // The handle has let go but the count is unchanged: only the drain below, on this thread,
    // brings it down by one.
    EXPECT_EQ(CurlWWW::GetLiveCount(), live);
    WWW::DrainMainThreadReleases();
    EXPECT_EQ(CurlWWW::GetLiveCount(), live - 1);
}
} // namespace

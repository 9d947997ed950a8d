// The libcurl functions the engine calls, forwarding to libcurl opened on the first web request.
// See LazyLibrary.h.
//
// Threads: any, as libcurl allows each function.
#include "PlatformDependent/Linux/LazyLibrary.h"

// The plain declarations: the header's type-checking macros would rename the definitions below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

// One row per function with a fixed parameter list: result, name, parameters, the same arguments
// for forwarding, and the result for failure, left empty for void. The list is expanded once for
// the slots and once for the definitions, so a new row extends both together.
#define ORVIK_CURL_FUNCTIONS(X)                                                                                        \
    X(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)                                            \
    X(CURL*, curl_easy_init, (void), (), nullptr)                                                                      \
    X(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)                                           \
    X(void, curl_easy_cleanup, (CURL * curl), (curl), )                                                                \
    X(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl is not loaded")                               \
    X(CURLM*, curl_multi_init, (void), (), nullptr)                                                                    \
    X(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL * curl), (multi, curl), CURLM_INTERNAL_ERROR)             \
    X(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL * curl), (multi, curl), CURLM_INTERNAL_ERROR)          \
    X(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_INTERNAL_ERROR)            \
    X(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued), nullptr)                          \
    X(curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text), nullptr)                    \
    X(void, curl_slist_free_all, (curl_slist * list), (list), )

namespace
{
enum
{
    // The variadic functions are written by hand further down, so their slots are too.
    // kCurlFunctionCount must stay last: it sizes the arrays of the LazyLibrary.
    ORVIK_CURL_FUNCTIONS(ORVIK_LAZY_SLOT) kLazy_curl_easy_setopt,
    kLazy_curl_easy_getinfo,
    kCurlFunctionCount
};
} // namespace

LazyLibrary& GetLazyCurl()
{
    // Constructing this only prepares empty slots; the dlopen happens in Resolve. The second
    // string ends the logged error, as in "Cannot load libcurl.so.4 (reason): web requests fail."
    static LazyLibrary s_Library("libcurl.so.4", "web requests fail", kCurlFunctionCount);
    return s_Library;
}

#define ORVIK_CURL_FUNCTION(result, name, parameters, arguments, failure)                                              \
    ORVIK_LAZY_FUNCTION(GetLazyCurl, kLazy_##name, result, name, parameters, arguments, failure)
ORVIK_CURL_FUNCTIONS(ORVIK_CURL_FUNCTION)

// The two variadic functions take one argument after the option, of the type the option's number
// range names (as libcurl reads it).
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    // The slot and the name must belong together, because the address found under the name is kept
    // in that slot for later calls.
    void* function = GetLazyCurl().Find(kLazy_curl_easy_setopt, "curl_easy_setopt");
    if (!function)
        return CURLE_FAILED_INIT;
    // The type stays variadic, since calling a variadic function through a non-variadic type is
    // undefined.
    auto setopt = reinterpret_cast<decltype(&curl_easy_setopt)>(function);
    va_list arguments;
    va_start(arguments, option);
    // The tests rely on ascending range bases, so the first match decides. CURLOPT_TIMEOUT (13) is
    // read as a long, CURLOPT_URL (10002) as a data pointer, CURLOPT_WRITEFUNCTION (20011) as a
    // function pointer and CURLOPT_INFILESIZE_LARGE (30115) as a curl_off_t. Reading the wrong
    // type would pass on a garbled value.
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = setopt(curl, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = setopt(curl, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = setopt(curl, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = setopt(curl, option, va_arg(arguments, curl_off_t));
    else
        result = setopt(curl, option, va_arg(arguments, void*));
    // Every branch stores its result instead of returning, so that va_end runs on each path after
    // va_start.
    va_end(arguments);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    void* function = GetLazyCurl().Find(kLazy_curl_easy_getinfo, "curl_easy_getinfo");
    if (!function)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    // libcurl writes the answer through a pointer whatever type the info has, so one pointer read
    // serves all of them and no range tests are needed.
    void* out = va_arg(arguments, void*);
    va_end(arguments);
    return reinterpret_cast<decltype(&curl_easy_getinfo)>(function)(curl, info, out);
}

// LazyLibrary: a shared library opened the first time one of its functions is called.
//
// The engine calls SDL2, libcurl, libsndfile and libxmp through their own headers, but links none
// of them: LazySDL.cpp, LazyCurl.cpp, LazySndfile.cpp and LazyXmp.cpp define the functions it
// calls, and each definition forwards to the library's own, found in the library when any of
// them is first called. A run that opens no window, makes no web request and decodes no sound
// never maps those libraries, nor the dozens they pull in (X11, Wayland, PulseAudio, TLS,
// Kerberos, the codecs), which would otherwise be loaded and relocated at every start and slow
// every later symbol lookup (the GL driver's above all).
//
// A library that cannot be opened logs one error line naming it and what is unavailable; its
// functions then return the library's own failure values (null handles, error codes), so every
// caller takes the path it takes when the library itself fails.
//
// Threads: any; the first call of each function takes the library's lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class LazyLibrary
{
public:
    // fileName: the library's versioned file name (its soname). unavailable: what is lost without
    // it, for the log line. functionCount: the number of function slots.
    LazyLibrary(const char* fileName, const char* unavailable, int functionCount);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the function in slot index named name, opening the library on first use;
    // null when the library cannot be opened or lacks the function (each logged once).
    void* Find(int index, const char* name)
    {
        void* function = m_Functions[index].load(std::memory_order_acquire);
        return function ? function : Resolve(index, name);
    }

    // Why the library could not be opened ("" until an attempt failed).
    std::string GetLoadError();
    const char* GetFileName() const { return m_FileName; }
    bool IsOpen();

    // Tests: the next call opens fileName instead (null: the library's own name again) and logs
    // anew. The library stays mapped; only this loader forgets it.
    void ResetForTests(const char* fileName);

private:
    void* Resolve(int index, const char* name);

    const char* const m_DefaultFileName;
    const char* const m_Unavailable;
    const int m_FunctionCount;
    std::unique_ptr<std::atomic<void*>[]> m_Functions;
    std::unique_ptr<bool[]> m_Reported; // missing functions already logged
    std::mutex m_Mutex;
    const char* m_FileName;
    bool m_Tried = false;
    void* m_Handle = nullptr;
    std::string m_LoadError;
};

// The loaders of the libraries the engine opens on first use.
LazyLibrary& GetLazySDL();
LazyLibrary& GetLazyCurl();
LazyLibrary& GetLazySndfile();
LazyLibrary& GetLazyXmp();

// Defines function name of the library that library() returns, as its header declares it:
// result name parameters, forwarding arguments, or returning failure when the library or the
// function is missing (empty for void). index is the function's slot.
#define ORVIK_LAZY_FUNCTION(library, index, result, name, parameters, arguments, failure)                              \
    extern "C" result name parameters                                                                                  \
    {                                                                                                                  \
        void* function = library().Find(index, #name);                                                                 \
        if (!function)                                                                                                 \
            return failure;                                                                                            \
        return reinterpret_cast<decltype(&name)>(function) arguments;                                                  \
    }

// The slot enumerators of a function list: kLazy<name>, then count.
#define ORVIK_LAZY_SLOT(result, name, parameters, arguments, failure) kLazy_##name,

// LazyLibrary: opens a library on first use; see the header.
#include "PlatformDependent/Linux/LazyLibrary.h"

#include "Runtime/Utilities/LogAssert.h"

#include <dlfcn.h>

LazyLibrary::LazyLibrary(const char* fileName, const char* unavailable, int functionCount)
    : m_DefaultFileName(fileName), m_Unavailable(unavailable), m_FunctionCount(functionCount),
      m_Functions(new std::atomic<void*>[functionCount]), m_Reported(new bool[functionCount]()), m_FileName(fileName)
{
    for (int i = 0; i < functionCount; ++i)
        m_Functions[i].store(nullptr, std::memory_order_relaxed);
}

void* LazyLibrary::Resolve(int index, const char* name)
{
    std::string error;
    void* function = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Tried)
        {
            m_Tried = true;
            // Bound now: a library whose own dependencies lack a symbol fails here, in one place,
            // and never in the middle of a call.
            m_Handle = dlopen(m_FileName, RTLD_NOW | RTLD_LOCAL);
            if (!m_Handle)
            {
                const char* reason = dlerror();
                m_LoadError = reason ? reason : "unknown error";
                error = std::string("Cannot load ") + m_FileName + " (" + m_LoadError + "): " + m_Unavailable + ".";
            }
        }
        if (m_Handle)
        {
            function = m_Functions[index].load(std::memory_order_relaxed);
            if (!function)
            {
                function = dlsym(m_Handle, name);
                if (function)
                    m_Functions[index].store(function, std::memory_order_release);
                else if (!m_Reported[index])
                {
                    m_Reported[index] = true;
                    error = std::string(m_FileName) + " lacks " + name + ": " + m_Unavailable + ".";
                }
            }
        }
    }
    // Logged outside the lock: the log may call scripts, which may call into the library again.
    if (!error.empty())
        ErrorString(error);
    return function;
}

std::string LazyLibrary::GetLoadError()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LoadError;
}

bool LazyLibrary::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Handle != nullptr;
}

void LazyLibrary::ResetForTests(const char* fileName)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_FileName = fileName ? fileName : m_DefaultFileName;
    m_Tried = false;
    m_Handle = nullptr;
    m_LoadError.clear();
    for (int i = 0; i < m_FunctionCount; ++i)
    {
        m_Functions[i].store(nullptr, std::memory_order_relaxed);
        m_Reported[i] = false;
    }
}

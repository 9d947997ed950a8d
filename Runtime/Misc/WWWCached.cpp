// WWWCached: the cached request that caching's absence makes a fixed answer.
#include "Runtime/Misc/WWWCached.h"

#include "Runtime/Utilities/LogAssert.h"

// Builds a request that is finished from birth: the constructor stores the error, and the data
// accessors log a line and return null or zero. The reference count governs its lifetime.
WWWCached::WWWCached(const std::string& url, int version)
    : m_Url(url), m_Error("Caching is not supported on this platform."), m_Done(true)
{
    // These two fields belong to the base class, so they cannot go in the initializer list.
    m_Cached = true;
    m_CacheVersion = version;
}

void WWWCached::Retain()
{
    m_RefCounter.Retain();
}

void WWWCached::Release()
{
    // Nothing may touch the object after the count reaches zero.
    if (m_RefCounter.Release() == 0)
        delete this;
}

void WWWCached::LogDataAccess()
{
    ErrorString("WWWCached data can only be accessed using the assetBundle property!");
}

const uint8_t* WWWCached::GetData()
{
    LogDataAccess();
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    LogDataAccess();
    return nullptr;
}

size_t WWWCached::GetSize()
{
    LogDataAccess();
    return 0;
}

size_t WWWCached::GetPartialSize()
{
    LogDataAccess();
    return 0;
}

bool WWWCached::HasDownloaded()
{
    ErrorString(
        ("You are trying to load data from a www stream which had the following error when downloading.\n" + m_Error)
            .c_str());
    return false;
}

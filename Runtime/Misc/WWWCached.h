// WWWCached: a download through the download cache, which this platform does not support: the
// request is done at once with the error "Caching is not supported on this platform.", and its
// data can only be asked for through an asset bundle. Main thread; Retain and Release from any.
#pragma once

#include "Runtime/Misc/RefCounter.h"
#include "Runtime/Misc/WWW.h"

class WWWCached : public WWW
{
public:
    WWWCached(const std::string& url, int version);

    void Retain() override;
    void Release() override;
    // The data accessors log that cached data is reached through the asset bundle only.
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    float GetETA() override { return 0.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override { m_Done = true; }
    bool IsDone() override { return true; }
    float GetProgress() override { return 0.0f; }
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override { return m_Error.c_str(); }
    const std::string& GetUrl() override { return m_Url; }
    // Logs the download error and answers false.
    bool HasDownloaded() override;
    bool WaitForWebStream() override { return true; }
    int GetType() override { return kCachedRequest; }
    OrvikWebStream* GetWebStream() override { return nullptr; }
    void SetThreadPriority(int) override {}

private:
    ~WWWCached() override {}
    void LogDataAccess();

    RefCounter m_RefCounter;
    std::string m_Url;
    std::string m_Error;
    bool m_Done;
};

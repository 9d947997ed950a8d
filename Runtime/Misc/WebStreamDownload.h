// WebStreamDownload: what asset-bundle extraction needs of a finished download. The download
// request implements it; tests feed packed streams through their own implementation.
//
// Threads: the main thread.
#pragma once

class OrvikWebStream;

class WebStreamDownload
{
public:
    enum Type
    {
        kPlainRequest = 1,
        kCachedRequest = 2,
    };

    // True when the data may be read now; false (the request reports why) after a failure.
    virtual bool HasDownloaded() = 0;
    // Waits until the web stream, if any, has decompressed everything.
    virtual void WaitForWebStream() = 0;
    virtual int GetType() = 0;
    // The stream the download fed, or null.
    virtual OrvikWebStream* GetWebStream() = 0;
    // The request URL (credentials removed).
    virtual const char* GetUrl() = 0;

protected:
    virtual ~WebStreamDownload() {}
};

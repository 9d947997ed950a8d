// CurlWWW: the plain download request on Linux, one libcurl transfer. Requests share one curl
// multi handle on the main thread, which the shell pumps once per repaint (PumpWebRequests); the
// transfer's callbacks then run inside the pump: received bytes grow the buffer and feed the web
// stream, the transfer's end finishes or fails the request. A synchronous fetch runs a transfer
// of its own to its end instead (RunToEnd).
//
// User name and password are taken only from the URL's authority and answered only to the
// challenge of that host (not to redirect targets elsewhere). Server certificates are verified
// by curl's defaults.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Misc/RefCounter.h"
#include "Runtime/Misc/WWW.h"

#include <string>
#include <vector>

typedef void CURL;
struct curl_slist;

class CurlWWW : public WWW
{
public:
    CurlWWW(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers);

    // Joins the shared multi handle; the pump moves the transfer on.
    void Start();
    // Runs the transfer on its own until it ends, failing it after timeoutSeconds.
    void RunToEnd(double timeoutSeconds);

    void Retain() override;
    // At zero: frees a finished request; an unfinished one keeps a reference for its transfer,
    // which is cancelled and gives the reference back when it ends.
    void Release() override;
    const uint8_t* GetData() override { return m_Data.data(); }
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    float GetETA() override { return 0.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Cancels at the transfer's next data or progress report (within the next pumps).
    void Cancel() override;
    bool IsDone() override { return m_Finished; }
    float GetProgress() override;
    float GetUploadProgress() override { return m_UploadFinished ? 1.0f : 0.0f; }
    const char* GetError() override { return m_HasError ? m_Error.c_str() : nullptr; }
    const std::string& GetUrl() override { return m_Url; }
    bool HasDownloaded() override { return m_Finished && !m_HasError; }
    bool WaitForWebStream() override;
    int GetType() override { return kPlainRequest; }

    // The transfer ended with curl's result code; the pump and RunToEnd call it.
    void OnTransferEnded(int result);

    // The URL without the user name and password of its authority (between "://", or the start
    // when there is none, and the next "/", "?" or "#"); they go to user and password,
    // percent-decoded. An "@" elsewhere is left alone.
    static std::string RemoveCredentials(const std::string& url, std::string& user, std::string& password);
    // Requests not yet freed, for tests.
    static int GetLiveCount();

private:
    ~CurlWWW() override;
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* self);
    static size_t HeaderCallback(char* bytes, size_t size, size_t count, void* self);
    static int ProgressCallback(void* self, int64_t, int64_t, int64_t, int64_t);
    void BuildHeaderList(const HeaderMap& headers, bool hasBody);
    void Fail(const std::string& error);

    RefCounter m_RefCounter;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    std::vector<uint8_t> m_Data;
    std::string m_Error;
    bool m_HasError;
    size_t m_EstimatedSize; // the response's content length; 0 while unknown
    bool m_Finished;
    bool m_UploadFinished; // a response has arrived
    bool m_Aborted;        // cancelled or dropped while running; the transfer holds a reference
    bool m_InSharedTransfers;
    CURL* m_Curl;
    curl_slist* m_HeaderList;
    char m_CurlError[256]; // CURL_ERROR_SIZE
};

// Moves every shared transfer on without blocking; ended transfers finish their requests. Main
// thread, once per repaint before the input.
void PumpWebRequests();
// Shared transfers still running, for tests.
int GetRunningWebRequestCount();

// CurlWWW: requests over libcurl and the shared transfer pump.
#include "PlatformDependent/Linux/CurlWWW.h"

#include "Runtime/Serialize/OrvikWebStream.h"
#include "Runtime/Utilities/LogAssert.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <type_traits>

// Runs web requests over libcurl as reference-counted objects that own an easy handle. The
// constructor sets up the handle; Start then hands it to a shared multi handle that
// PumpWebRequests drives without blocking, while RunToEnd performs it alone and blocks. Either way
// the transfer finishes in OnTransferEnded, which settles the result, tells the web stream that
// the data is complete and frees the handle. Cancelling only sets a flag, which the curl callbacks
// turn into an early end. The shared handle and counters have no lock, so creating, pumping and
// releasing belong on one thread.
static_assert(std::is_same<curl_off_t, int64_t>::value, "the progress callback's declared type");

namespace
{
CURLM* s_Multi = nullptr; // made on first use, kept for the process
int s_RunningTransfers = 0;
int s_LiveRequests = 0;

const long kMaxRedirects = 10;
const char* const kCancelledError = "WWW request was cancelled";

void InitializeCurl()
{
    // curl_global_init has to come before the other curl calls, and call_once holds it to one run
    // however many requests are made.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A % counts as an escape only with two hex digits after it: "%41" gives 4 * 16 + 1 = 65, the
// letter A, while "%4" and "%zz" are copied as they are.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        int high, low;
        if (text[i] == '%' && i + 2 < text.size() && (high = HexValue(text[i + 1])) >= 0 &&
            (low = HexValue(text[i + 2])) >= 0)
        {
            out += char(high * 16 + low);
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}
} // namespace

CurlWWW::CurlWWW(const std::string& url, const uint8_t* postData, int postLength, const HeaderMap& headers)
    : m_HasError(false), m_EstimatedSize(0), m_Finished(false), m_UploadFinished(false), m_Aborted(false),
      m_InSharedTransfers(false), m_Curl(nullptr), m_HeaderList(nullptr)
{
    ++s_LiveRequests;
    m_CurlError[0] = '\0';
    m_Url = RemoveCredentials(url, m_User, m_Password);
    InitializeCurl();
    m_Curl = curl_easy_init();
    if (m_Curl == nullptr)
    {
        Fail("The request could not be made.");
        return;
    }
    curl_easy_setopt(m_Curl, CURLOPT_URL, m_Url.c_str());
    // Lets PumpWebRequests get from a finished easy handle back to its request.
    curl_easy_setopt(m_Curl, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_Curl, CURLOPT_ERRORBUFFER, m_CurlError);
    curl_easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, this);
    // Curl calls the progress function only when NOPROGRESS is 0; without it a stalled transfer
    // would not notice m_Aborted.
    curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Credentials go to the URL's own host only, never to where it redirects.
    curl_easy_setopt(m_Curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    if (!m_User.empty() || !m_Password.empty())
    {
        curl_easy_setopt(m_Curl, CURLOPT_USERNAME, m_User.c_str());
        curl_easy_setopt(m_Curl, CURLOPT_PASSWORD, m_Password.c_str());
        // Sent as an answer to the server's challenge, in the scheme it asks for.
        curl_easy_setopt(m_Curl, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    const bool hasBody = postData != nullptr && postLength > 0;
    if (hasBody)
    {
        curl_easy_setopt(m_Curl, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which otherwise measures the body as a
        // zero-terminated string and would cut binary data at its first zero byte. Curl makes its
        // own copy, so postData need not outlive the constructor.
        curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postLength));
        curl_easy_setopt(m_Curl, CURLOPT_COPYPOSTFIELDS, postData);
    }
    BuildHeaderList(headers, hasBody);
    if (m_HeaderList != nullptr)
        curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_HeaderList);
}

CurlWWW::~CurlWWW()
{
    if (m_Curl != nullptr)
        curl_easy_cleanup(m_Curl);
    // The list goes after the handle, since curl keeps a pointer to it rather than a copy.
    curl_slist_free_all(m_HeaderList);
    --s_LiveRequests;
}

void CurlWWW::BuildHeaderList(const HeaderMap& headers, bool hasBody)
{
    bool hasExpect = false;
    for (HeaderMap::const_iterator it = headers.begin(); it != headers.end(); ++it)
    {
        const std::string& name = it->first;
        if (name.empty())
            continue;
        if (HasLineBreak(name) || HasLineBreak(it->second))
        {
            std::string shown = name;
            std::replace(shown.begin(), shown.end(), '\r', ' ');
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            ErrorString("The request header '" + shown + "' holds a line break and is not sent.");
            continue;
        }
        // The body's own length is always the one sent (none without a body).
        if (strcasecmp(name.c_str(), "Content-Length") == 0)
            continue;
        // One line per name: of names that differ only in case the last one is sent.
        bool later = false;
        for (HeaderMap::const_iterator next = std::next(it); next != headers.end() && !later; ++next)
            later = strcasecmp(next->first.c_str(), name.c_str()) == 0;
        if (later)
            continue;
        hasExpect = hasExpect || strcasecmp(name.c_str(), "Expect") == 0;
        // "Name;" is curl's way to send an empty value ("Name:" would drop the header).
        const std::string line = it->second.empty() ? name + ";" : name + ": " + it->second;
        m_HeaderList = curl_slist_append(m_HeaderList, line.c_str());
    }
    // A body goes at once, without waiting for the server to ask for it.
    if (hasBody && !hasExpect)
        m_HeaderList = curl_slist_append(m_HeaderList, "Expect:");
}

// Looks for '@' only between the scheme and the first '/', '?' or '#', and takes the last one
// there. "a:b:c@host/x@y" has its end at index 10 and its '@' at 5, so the user is "a", the
// password "b:c" (split at the first colon) and the result "host/x@y". Without an '@' in that
// range the URL comes back unchanged and both outputs are empty.
std::string CurlWWW::RemoveCredentials(const std::string& url, std::string& user, std::string& password)
{
    user.clear();
    password.clear();
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = url.size();
    // rfind also matches at its start position, so the search begins one before end; the test for
    // 0 keeps an empty URL from wrapping to the largest size_t.
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start || at >= end)
        return url;
    const std::string userInfo = url.substr(start, at - start);
    const size_t colon = userInfo.find(':');
    user = PercentDecode(userInfo.substr(0, colon));
    if (colon != std::string::npos)
        password = PercentDecode(userInfo.substr(colon + 1));
    return url.substr(0, start) + url.substr(at + 1);
}

int CurlWWW::GetLiveCount()
{
    return s_LiveRequests;
}

void CurlWWW::Start()
{
    if (m_Curl == nullptr || m_Finished)
        return;
    if (s_Multi == nullptr)
        s_Multi = curl_multi_init();
    if (s_Multi == nullptr || curl_multi_add_handle(s_Multi, m_Curl) != CURLM_OK)
    {
        // m_InSharedTransfers is still false here, so OnTransferEnded leaves the running count
        // alone.
        OnTransferEnded(CURLE_FAILED_INIT);
        return;
    }
    m_InSharedTransfers = true;
    ++s_RunningTransfers;
}

void CurlWWW::RunToEnd(double timeoutSeconds)
{
    if (m_Curl == nullptr || m_Finished)
        return;
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0));
    OnTransferEnded(curl_easy_perform(m_Curl));
}

void CurlWWW::Retain()
{
    m_RefCounter.Retain();
}

// Deletes only a finished request. When the count reaches 0 before that, it goes back up by one on
// the transfer's behalf. OnTransferEnded gives that reference back with m_Finished set, so the
// second pass through here deletes.
void CurlWWW::Release()
{
    if (m_RefCounter.Release() > 0)
        return;
    if (m_Finished)
    {
        delete this;
        return;
    }
    // Still downloading: the transfer keeps the request until it ends, cancelled.
    m_RefCounter.Retain();
    m_Aborted = true;
}

// The added reference keeps the object alive until OnTransferEnded, even if its holder releases it
// first. The m_Aborted test stops a second call from adding a reference that nothing would give
// back.
void CurlWWW::Cancel()
{
    if (m_Finished || m_Aborted)
        return;
    m_RefCounter.Retain();
    m_Aborted = true;
}

// 50 of 200 expected bytes give 0.25. An unknown length gives 0 throughout, and data beyond the
// expected size is held at 1.
float CurlWWW::GetProgress()
{
    if (m_EstimatedSize == 0)
        return 0.0f;
    return std::min(1.0f, float(double(m_Data.size()) / double(m_EstimatedSize)));
}

// Returns false at once while data may still arrive: blocking here could keep the pump from
// running, and the stream would then never get its end.
bool CurlWWW::WaitForWebStream()
{
    if (!m_Finished)
        return false;
    if (m_WebStream != nullptr)
        m_WebStream->WaitForDecompression();
    return true;
}

size_t CurlWWW::WriteCallback(char* bytes, size_t size, size_t count, void* self)
{
    CurlWWW* request = static_cast<CurlWWW*>(self);
    const size_t length = size * count;
    request->m_UploadFinished = true;
    request->m_Data.insert(request->m_Data.end(), reinterpret_cast<uint8_t*>(bytes),
                           reinterpret_cast<uint8_t*>(bytes) + length);
    request->FeedWebStream(false);
    // Taking less than offered ends the transfer.
    return request->m_Aborted ? 0 : length;
}

size_t CurlWWW::HeaderCallback(char* bytes, size_t size, size_t count, void* self)
{
    CurlWWW* request = static_cast<CurlWWW*>(self);
    const size_t length = size * count;
    // The blank line ends a response's headers: its length (none: unknown) is the one expected.
    // Responses that curl follows (redirects, challenges) are replaced by the next one's.
    if ((length == 2 && bytes[0] == '\r') || (length == 1 && bytes[0] == '\n'))
    {
        long status = 0;
        curl_easy_getinfo(request->m_Curl, CURLINFO_RESPONSE_CODE, &status);
        // Interim 1xx responses are passed over, since the body may still be on its way up after a
        // 100.
        if (status >= 200)
        {
            curl_off_t contentLength = -1;
            curl_easy_getinfo(request->m_Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
            request->m_EstimatedSize = contentLength > 0 ? size_t(contentLength) : 0;
            request->m_UploadFinished = true;
        }
    }
    return length;
}

int CurlWWW::ProgressCallback(void* self, int64_t, int64_t, int64_t, int64_t)
{
    // Also reached while the transfer waits for data: a stalled download is cancelled too.
    return static_cast<CurlWWW*>(self)->m_Aborted ? 1 : 0;
}

void CurlWWW::Fail(const std::string& error)
{
    m_Error = error;
    m_HasError = true;
    m_Finished = true;
    // The stream learns that no more data comes (its extraction would wait for ever).
    FeedWebStream(true);
}

void CurlWWW::OnTransferEnded(int result)
{
    if (m_InSharedTransfers)
    {
        // Curl requires a handle to leave the multi handle before it is cleaned up below.
        curl_multi_remove_handle(s_Multi, m_Curl);
        m_InSharedTransfers = false;
        --s_RunningTransfers;
    }
    // The abort flag matters only when curl reports a failure: a transfer that completes in spite
    // of Cancel still counts as a success.
    if (result == CURLE_OK)
    {
        m_Finished = true;
        m_UploadFinished = true;
        FeedWebStream(true);
    }
    else if (m_Aborted)
        Fail(kCancelledError);
    else
        Fail(m_CurlError[0] != '\0' ? m_CurlError : curl_easy_strerror(CURLcode(result)));
    // The connection goes now; the request may live on in scripts.
    curl_easy_cleanup(m_Curl);
    m_Curl = nullptr;
    // Must stay last, as Release may delete this request.
    if (m_Aborted)
        Release(); // the transfer's reference
}

void PumpWebRequests()
{
    if (s_Multi == nullptr || s_RunningTransfers == 0)
        return;
    int running = 0;
    curl_multi_perform(s_Multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(s_Multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Read before the handle leaves: the message dies with it.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlWWW* request = nullptr;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        // The call frees the handle and may delete the request, so neither is touched afterwards.
        if (request != nullptr)
            request->OnTransferEnded(result);
    }
}

int GetRunningWebRequestCount()
{
    return s_RunningTransfers;
}

// Start may already have ended the request with an error; the caller gets the object either way
// and reads the failure from it.
WWW* CreateWWW(const std::string& url, const uint8_t* postData, int postLength, const WWW::HeaderMap& headers)
{
    CurlWWW* request = new CurlWWW(url, postData, postLength, headers);
    request->Start();
    return request;
}

WWW* CreateWWWAndWait(const std::string& url, double timeoutSeconds)
{
    CurlWWW* request = new CurlWWW(url, nullptr, -1, WWW::HeaderMap());
    request->RunToEnd(timeoutSeconds);
    return request;
}

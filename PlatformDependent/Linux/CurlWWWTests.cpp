// Requests over libcurl against the in-process test server: headers with either method,
// credentials from the authority only, progress, failures that end the web stream, a stream
// header split over chunks, dropped and cancelled transfers, and the waiting fetch.
#include "PlatformDependent/Linux/CurlWWW.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "tests/Deadline.h"
#include "tests/HttpTestServer.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace
{
std::string ReadPacked(const char* name)
{
    std::ifstream in(std::string(ORVIK_TEST_WEBSTREAM_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Moves the shared transfers on until `done` answers true; false past the deadline.
template <class Predicate> bool PumpUntil(Predicate done)
{
    return WaitUntil(
        [&]
        {
            PumpWebRequests();
            return done();
        });
}

std::string DataOf(WWW* request)
{
    return std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
}

class CurlWWWTest : public ::testing::Test
{
protected:
    void SetUp() override { m_LiveBefore = CurlWWW::GetLiveCount(); }
    void TearDown() override
    {
        for (WWW* request : m_Held)
            request->Release();
        // Every transfer ends and every request is freed.
        EXPECT_TRUE(PumpUntil([&] { return CurlWWW::GetLiveCount() == m_LiveBefore; }));
        EXPECT_EQ(GetRunningWebRequestCount(), 0);
    }

    // A started request held by the test until its end.
    WWW* Start(const std::string& url, const std::string* body = nullptr, const WWW::HeaderMap& headers = {})
    {
        WWW* request = CreateWWW(url, body ? reinterpret_cast<const uint8_t*>(body->data()) : nullptr,
                                 body ? int(body->size()) : -1, headers);
        request->Retain();
        m_Held.push_back(request);
        return request;
    }
    WWW* Finish(WWW* request)
    {
        EXPECT_TRUE(PumpUntil([&] { return request->IsDone(); }));
        return request;
    }

    HttpTestServer m_Server;
    std::vector<WWW*> m_Held;
    int m_LiveBefore = 0;
};

TEST_F(CurlWWWTest, HeadersGoWithEitherMethodOneLineEachAndTheBodysLengthWins)
{
    const std::string body = "hello";
    const std::string empty;
    const WWW::HeaderMap headers = {{"A", "1"},     {"B", "x"},     {"Content-Length", "99"},
                                    {"X-Dup", "1"}, {"x-dup", "2"}, {"X-Empty", ""}};
    struct Case
    {
        const std::string* body;
        int bodyLength; // -1: none
        const char* method;
        const char* contentLength; // "" when none is sent
    } cases[] = {
        {nullptr, -1, "GET", ""},
        {&body, 5, "POST", "5"},
        // A body of length 0 makes a GET.
        {&empty, 0, "GET", ""},
    };
    size_t index = 0;
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.method + std::string(" of ") + std::to_string(each.bodyLength));
        WWW* request = Finish(Start(m_Server.Url("/echo"), each.body, headers));
        EXPECT_TRUE(request->HasDownloaded());
        EXPECT_EQ(DataOf(request), each.bodyLength > 0 ? *each.body : "");
        ASSERT_TRUE(m_Server.WaitForRequests(++index));
        const HttpTestServer::Request sent = m_Server.GetRequests().back();
        EXPECT_EQ(sent.method, each.method);
        EXPECT_EQ(sent.CountHeader("Content-Length"), *each.contentLength ? 1 : 0);
        EXPECT_EQ(sent.Header("Content-Length"), each.contentLength);
        EXPECT_EQ(sent.Header("A"), "1");
        EXPECT_EQ(sent.Header("B"), "x");
        EXPECT_EQ(sent.CountHeader("X-Dup"), 1);
        EXPECT_EQ(sent.Header("X-Dup"), "2");
        EXPECT_EQ(sent.CountHeader("X-Empty"), 1);
        EXPECT_EQ(sent.CountHeader("Expect"), 0);
        // In map order.
        std::vector<std::string> order;
        for (const auto& header : sent.headers)
            if (header.first == "A" || header.first == "B")
                order.push_back(header.first);
        EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    }
}

TEST_F(CurlWWWTest, HeaderTextWithALineBreakIsRefusedWithOneError)
{
    LogCapture log;
    WWW* request = Finish(
        Start(m_Server.Url("/echo"), nullptr, {{"Good", "1"}, {"Injected", "1\r\nEvil: 2"}, {"Bad\nName", "3"}}));
    EXPECT_TRUE(request->HasDownloaded());
    ASSERT_TRUE(m_Server.WaitForRequests(1));
    const HttpTestServer::Request sent = m_Server.GetRequests()[0];
    EXPECT_EQ(sent.Header("Good"), "1");
    EXPECT_EQ(sent.CountHeader("Injected"), 0);
    EXPECT_EQ(sent.CountHeader("Evil"), 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "The request header 'Bad Name' holds a line break and is not sent.",
                              "The request header 'Injected' holds a line break and is not sent.",
                          }));
}

TEST(CurlWWWCredentialsTest, OnlyTheAuthorityHoldsCredentials)
{
    const struct
    {
        const char* url;
        const char* stripped;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://user:pw@127.0.0.1:8080/p", "http://127.0.0.1:8080/p", "user", "pw"},
        {"http://host/a?to=x@y", "http://host/a?to=x@y", "", ""},
        {"http://host?to=x@y", "http://host?to=x@y", "", ""},
        {"http://host/a#x@y", "http://host/a#x@y", "", ""},
        {"user:pw@host/p", "host/p", "user", "pw"},
        {"http://us%40er:p%3Aw@host", "http://host", "us@er", "p:w"},
        {"http://a@b:c@host/p@q", "http://host/p@q", "a@b", "c"},
        {"http://user@host/", "http://host/", "user", ""},
        {"http://host/", "http://host/", "", ""},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.url);
        std::string user = "old", password = "old";
        EXPECT_EQ(CurlWWW::RemoveCredentials(each.url, user, password), each.stripped);
        EXPECT_EQ(user, each.user);
        EXPECT_EQ(password, each.password);
    }
}

TEST_F(CurlWWWTest, CredentialsAnswerOnlyTheirOwnHostsChallenge)
{
    const std::string port = std::to_string(m_Server.GetPort());
    WWW* request = Finish(Start("http://user:pw@127.0.0.1:" + port + "/auth"));
    EXPECT_EQ(request->GetUrl(), "http://127.0.0.1:" + port + "/auth");
    EXPECT_EQ(DataOf(request), "secret");
    ASSERT_TRUE(m_Server.WaitForRequests(2));
    std::vector<HttpTestServer::Request> sent = m_Server.GetRequests();
    ASSERT_EQ(sent.size(), 2u);
    // Sent only in answer to the challenge.
    EXPECT_EQ(sent[0].CountHeader("Authorization"), 0);
    EXPECT_EQ(sent[1].target, "/auth");
    EXPECT_EQ(sent[1].Header("Authorization"), "Basic dXNlcjpwdw==");

    // Redirected to another host name, the challenge there gets no answer.
    request = Finish(Start("http://user:pw@127.0.0.1:" + port + "/redirect?to=http://localhost:" + port + "/auth"));
    EXPECT_EQ(DataOf(request), "denied");
    sent = m_Server.GetRequests();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[2].target, "/redirect?to=http://localhost:" + port + "/auth");
    for (size_t i = 2; i < sent.size(); ++i)
    {
        EXPECT_EQ(sent[i].CountHeader("Authorization"), 0) << sent[i].target;
        if (i > 2)
        {
            EXPECT_EQ(sent[i].Header("Host"), "localhost:" + port);
        }
    }

    // An "@" outside the authority is part of the path.
    request = Finish(Start(m_Server.Url("/echo?to=x@y")));
    EXPECT_TRUE(request->HasDownloaded());
    EXPECT_EQ(request->GetUrl(), m_Server.Url("/echo?to=x@y"));
    EXPECT_EQ(m_Server.GetRequests().back().target, "/echo?to=x@y");
}

TEST_F(CurlWWWTest, ProgressIsTheRatioWithALengthAndZeroWithout)
{
    for (const char* path : {"/gated", "/gated-nolength"})
    {
        SCOPED_TRACE(path);
        const bool withLength = std::string(path) == "/gated";
        WWW* request = Start(m_Server.Url(path));
        EXPECT_EQ(request->GetProgress(), 0.0f);
        EXPECT_EQ(request->GetUploadProgress(), 0.0f);
        ASSERT_TRUE(PumpUntil([&] { return request->GetPartialSize() == 100; }));
        EXPECT_FALSE(request->IsDone());
        EXPECT_FALSE(request->HasDownloaded());
        EXPECT_EQ(request->GetProgress(), withLength ? 0.5f : 0.0f);
        EXPECT_EQ(request->GetUploadProgress(), 1.0f);
        m_Server.OpenGate();
        Finish(request);
        EXPECT_TRUE(request->HasDownloaded());
        EXPECT_EQ(request->GetSize(), 200u);
        EXPECT_EQ(request->GetProgress(), withLength ? 1.0f : 0.0f);
    }
    WWW* chunked = Finish(Start(m_Server.Url("/chunks")));
    EXPECT_EQ(DataOf(chunked), "onetwothree");
}

TEST_F(CurlWWWTest, FailuresEndTheRequestWithAnErrorAndEndItsStream)
{
    // A port nobody listens on: the connection is refused.
    int closedPort;
    {
        HttpTestServer gone;
        closedPort = gone.GetPort();
    }
    WWW* refused = Finish(Start("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
    ASSERT_NE(refused->GetError(), nullptr);
    EXPECT_STRNE(refused->GetError(), "");
    EXPECT_FALSE(refused->HasDownloaded());

    WWW* cut = Finish(Start(m_Server.Url("/cut")));
    ASSERT_NE(cut->GetError(), nullptr);
    EXPECT_FALSE(cut->HasDownloaded());
    EXPECT_EQ(cut->GetWebStream(), nullptr);

    // A stream cut after its header: it learns that nothing more comes, so waiting for it ends.
    const std::string packed = ReadPacked("two-levels.orvik3d");
    ASSERT_GT(packed.size(), 400u);
    m_Server.SetFile("stream", packed);
    WWW* stream = Finish(Start(m_Server.Url("/file/stream?cut=" + std::to_string(packed.size() / 2))));
    ASSERT_NE(stream->GetError(), nullptr);
    EXPECT_FALSE(stream->HasDownloaded());
    ASSERT_NE(stream->GetWebStream(), nullptr);
    EXPECT_TRUE(stream->GetWebStream()->HasAllDataReceived());
    EXPECT_TRUE(stream->WaitForWebStream());
    EXPECT_LT(stream->GetWebStream()->GetLevelsLoaded(), 2);
}

TEST_F(CurlWWWTest, AWebStreamIsRecognisedWhenItsHeaderArrivesSplit)
{
    const std::string packed = ReadPacked("two-levels.orvik3d");
    m_Server.SetFile("stream", packed);
    WWW* request = Start(m_Server.Url("/file/stream?split=12"));
    ASSERT_TRUE(PumpUntil([&] { return request->GetPartialSize() == 12; }));
    EXPECT_EQ(request->GetWebStream(), nullptr);
    // Not done: waiting for the stream would wait for data that arrive on this thread.
    EXPECT_FALSE(request->WaitForWebStream());
    m_Server.OpenGate();
    Finish(request);
    EXPECT_TRUE(request->HasDownloaded());
    ASSERT_NE(request->GetWebStream(), nullptr);
    EXPECT_TRUE(request->WaitForWebStream());
    EXPECT_EQ(request->GetWebStream()->GetError(), nullptr);
    EXPECT_EQ(request->GetWebStream()->GetLevelsLoaded(), 2);

    // An ordinary download never gets one.
    WWW* text = Finish(Start(m_Server.Url("/text")));
    EXPECT_EQ(DataOf(text), "Hello, world");
    EXPECT_EQ(text->GetWebStream(), nullptr);
}

TEST_F(CurlWWWTest, DroppingARunningRequestKeepsItUntilItsTransferIsCancelled)
{
    // Without further data (the server stalls) and with more data on the way.
    for (const char* path : {"/stall", "/gated"})
    {
        SCOPED_TRACE(path);
        const int live = CurlWWW::GetLiveCount();
        WWW* request = CreateWWW(m_Server.Url(path), nullptr, -1, {});
        request->Retain();
        ASSERT_TRUE(PumpUntil([&] { return request->GetPartialSize() > 0; }));
        request->Release();
        EXPECT_EQ(CurlWWW::GetLiveCount(), live + 1);
        EXPECT_FALSE(request->IsDone());
        if (std::string(path) == "/gated")
            m_Server.OpenGate();
        EXPECT_TRUE(PumpUntil([&] { return CurlWWW::GetLiveCount() == live; }));
    }
    EXPECT_EQ(GetRunningWebRequestCount(), 0);

    // A cancelled request still held ends with the cancellation error.
    WWW* cancelled = Start(m_Server.Url("/stall"));
    ASSERT_TRUE(PumpUntil([&] { return cancelled->GetPartialSize() > 0; }));
    cancelled->Cancel();
    cancelled->Cancel();
    Finish(cancelled);
    EXPECT_STREQ(cancelled->GetError(), "WWW request was cancelled");
    EXPECT_FALSE(cancelled->HasDownloaded());
}

TEST_F(CurlWWWTest, TheWaitingFetchRunsItsOwnTransferToItsEnd)
{
    // The server pauses mid-way until another thread lets it go on; the fetch waits across it.
    std::thread opener(
        [&]
        {
            if (m_Server.WaitForPauses(1))
                m_Server.OpenGate();
        });
    WWW* request = CreateWWWAndWait(m_Server.Url("/gated"), kTestDeadlineSeconds);
    opener.join();
    request->Retain();
    m_Held.push_back(request);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasDownloaded());
    EXPECT_EQ(DataOf(request), std::string(100, 'a') + std::string(100, 'b'));
    EXPECT_EQ(GetRunningWebRequestCount(), 0);

    // A server that never ends the response: the fetch fails at its timeout.
    WWW* stalled = CreateWWWAndWait(m_Server.Url("/stall"), 0.2);
    stalled->Retain();
    m_Held.push_back(stalled);
    EXPECT_TRUE(stalled->IsDone());
    EXPECT_NE(stalled->GetError(), nullptr);
    EXPECT_FALSE(stalled->HasDownloaded());
}
} // namespace

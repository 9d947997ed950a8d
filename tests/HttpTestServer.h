// Test helper: an HTTP/1.1 server on 127.0.0.1 (a free port) that records every request and
// answers by path, the ways downloads go wrong included:
//   /echo          200, the request body back, with its length
//   /headers       200, the request's method and header lines ("Name: value"), one a line
//   /text          200, "Hello, world", with its length
//   /chunks        200, "onetwothree" in three chunks of the chunked coding
//   /nolength      200, 1000 bytes of 'x' without a length, ended by closing
//   /auth          200 "secret" for "Authorization: Basic dXNlcjpwdw==" (user:pw), else 401 with
//                  a Basic challenge
//   /redirect?to=U 302 to U
//   /cut           a length of 1000, then 100 bytes and the connection closes
//   /gated         a length of 200: 100 bytes, a pause, 100 bytes
//   /gated-nolength the same without a length
//   /stall         a length of 100: 10 bytes, a pause, then the connection closes
//   /file/NAME     a file set by the test, with its length; "?split=N" pauses after N bytes,
//                  "?cut=N" closes the connection after N bytes
//   /chunked/NAME  the file in the chunked coding
//   /http10/NAME   the file as an HTTP/1.0 reply without a length, ended by closing
//   anything else  404
// A pause waits until the test opens a gate (each gate lets one pause through; the server's end
// opens them all). Responses close their connection. Threads: the test's thread calls the
// public functions; the server runs an accepting thread and a thread per connection.
#pragma once

#include "tests/Deadline.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

class HttpTestServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // path and query
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // How many header lines have this name (case-blind), and the first one's value.
        int CountHeader(const std::string& name) const
        {
            return int(std::count_if(headers.begin(), headers.end(),
                                     [&](const std::pair<std::string, std::string>& h)
                                     { return strcasecmp(h.first.c_str(), name.c_str()) == 0; }));
        }
        std::string Header(const std::string& name) const
        {
            for (const auto& header : headers)
                if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
                    return header.second;
            return "";
        }
    };

    HttpTestServer()
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Listener, 16) != 0 || getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        m_Acceptor = std::thread([this] { Accept(); });
    }

    ~HttpTestServer()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
            for (int connection : m_Open)
                shutdown(connection, SHUT_RDWR);
        }
        m_Changed.notify_all();
        if (m_Listener >= 0)
        {
            shutdown(m_Listener, SHUT_RDWR);
            if (m_Acceptor.joinable())
                m_Acceptor.join();
            close(m_Listener);
        }
        for (std::thread& connection : m_Connections)
            connection.join();
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int GetPort() const { return m_Port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

    void SetFile(const std::string& name, std::string bytes)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Files[name] = std::move(bytes);
    }

    bool GetFile(const std::string& name, std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto file = m_Files.find(name);
        if (file == m_Files.end())
            return false;
        bytes = file->second;
        return true;
    }

    std::vector<Request> GetRequests()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }
    // False when fewer arrived before the deadline.
    bool WaitForRequests(size_t count)
    {
        return WaitFor([&] { return m_Requests.size() >= count; });
    }
    // Until the server has reached this many pauses (it has sent what comes before them).
    bool WaitForPauses(int count)
    {
        return WaitFor([&] { return m_Pauses >= count; });
    }
    // Until this many responses were sent to their end (or cut as they should be).
    bool WaitForResponses(int count)
    {
        return WaitFor([&] { return m_Responses >= count; });
    }
    void OpenGate()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Gates;
        }
        m_Changed.notify_all();
    }

private:
    template <class Predicate> bool WaitFor(Predicate done)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::duration<double>(kTestDeadlineSeconds), done);
    }

    void Accept()
    {
        for (;;)
        {
            const int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0)
                return;
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Stopping)
            {
                close(connection);
                return;
            }
            m_Open.insert(connection);
            m_Connections.emplace_back([this, connection] { Serve(connection); });
        }
    }

    static bool SendAll(int connection, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    // Waits for the next gate; false when the server stops first.
    bool Pause()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_Pauses;
        const int gate = m_Pauses;
        m_Changed.notify_all();
        m_Changed.wait_for(lock, std::chrono::duration<double>(kTestDeadlineSeconds),
                           [&] { return m_Gates >= gate || m_Stopping; });
        return !m_Stopping;
    }

    static bool ReadRequest(int connection, Request& request, std::string& pending)
    {
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos)
        {
            char buffer[4096];
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return false;
            pending.append(buffer, size_t(n));
        }
        const std::string head = pending.substr(0, end);
        pending.erase(0, end + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t space = first.find(' ');
        request.method = first.substr(0, space);
        request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
        while (lineEnd != std::string::npos)
        {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        if (strcasecmp(request.Header("Expect").c_str(), "100-continue") == 0 &&
            !SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        const size_t length = request.CountHeader("Content-Length") ? std::stoul(request.Header("Content-Length")) : 0;
        while (pending.size() < length)
        {
            char buffer[4096];
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return false;
            pending.append(buffer, size_t(n));
        }
        request.body = pending.substr(0, length);
        return true;
    }

    static std::string Head(const char* status, long length, const std::string& extra = "")
    {
        std::string head = std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n" + extra;
        if (length >= 0)
            head += "Content-Length: " + std::to_string(length) + "\r\n";
        return head + "\r\n";
    }

    void Respond(int connection, const Request& request)
    {
        const size_t query = request.target.find('?');
        const std::string path = request.target.substr(0, query);
        const std::string arguments = query == std::string::npos ? "" : request.target.substr(query + 1);
        if (path == "/echo")
            SendAll(connection, Head("200 OK", long(request.body.size())) + request.body);
        else if (path == "/headers")
        {
            std::string lines = request.method + "\n";
            for (const auto& header : request.headers)
                lines += header.first + ": " + header.second + "\n";
            SendAll(connection, Head("200 OK", long(lines.size())) + lines);
        }
        else if (path == "/text")
            SendAll(connection, Head("200 OK", 12) + "Hello, world");
        else if (path == "/chunks")
            SendAll(connection, Head("200 OK", -1, "Transfer-Encoding: chunked\r\n") +
                                    "3\r\none\r\n3\r\ntwo\r\n5\r\nthree\r\n0\r\n\r\n");
        else if (path == "/nolength")
            SendAll(connection, Head("200 OK", -1) + std::string(1000, 'x'));
        else if (path == "/auth")
        {
            if (request.Header("Authorization") == "Basic dXNlcjpwdw==")
                SendAll(connection, Head("200 OK", 6) + "secret");
            else
                SendAll(connection,
                        Head("401 Unauthorized", 6, "WWW-Authenticate: Basic realm=\"test\"\r\n") + "denied");
        }
        else if (path == "/redirect" && arguments.compare(0, 3, "to=") == 0)
            SendAll(connection, Head("302 Found", 0, "Location: " + arguments.substr(3) + "\r\n"));
        else if (path == "/cut")
            SendAll(connection, Head("200 OK", 1000) + std::string(100, 'c'));
        else if (path == "/gated" || path == "/gated-nolength")
        {
            if (SendAll(connection, Head("200 OK", path == "/gated" ? 200 : -1) + std::string(100, 'a')) && Pause())
                SendAll(connection, std::string(100, 'b'));
        }
        else if (path == "/stall")
        {
            if (SendAll(connection, Head("200 OK", 100) + std::string(10, 's')))
                Pause();
        }
        else if (path.compare(0, 9, "/chunked/") == 0 || path.compare(0, 8, "/http10/") == 0)
        {
            const bool chunked = path[1] == 'c';
            std::string bytes;
            if (!GetFile(path.substr(chunked ? 9 : 8), bytes))
                SendAll(connection, Head("404 Not Found", 0));
            else if (!chunked)
                SendAll(connection, "HTTP/1.0 200 OK\r\n\r\n" + bytes);
            else
            {
                std::string chunks;
                for (size_t at = 0; at < bytes.size(); at += 1000)
                {
                    const std::string chunk = bytes.substr(at, 1000);
                    char size[16];
                    std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
                    chunks += size + chunk + "\r\n";
                }
                SendAll(connection, Head("200 OK", -1, "Transfer-Encoding: chunked\r\n") + chunks + "0\r\n\r\n");
            }
        }
        else if (path.compare(0, 6, "/file/") == 0)
        {
            std::string bytes;
            bool found;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                const auto file = m_Files.find(path.substr(6));
                found = file != m_Files.end();
                if (found)
                    bytes = file->second;
            }
            const bool cut = arguments.compare(0, 4, "cut=") == 0;
            size_t split = arguments.compare(0, 6, "split=") == 0 ? std::stoul(arguments.substr(6))
                           : cut                                  ? std::stoul(arguments.substr(4))
                                                                  : bytes.size();
            split = std::min(split, bytes.size());
            if (!found)
                SendAll(connection, Head("404 Not Found", 0));
            else if (SendAll(connection, Head("200 OK", long(bytes.size())) + bytes.substr(0, split)) && !cut &&
                     (split == bytes.size() || Pause()))
                SendAll(connection, bytes.substr(split));
        }
        else
            SendAll(connection, Head("404 Not Found", 0));
    }

    void Serve(int connection)
    {
        Request request;
        std::string pending;
        if (ReadRequest(connection, request, pending))
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
            }
            m_Changed.notify_all();
            Respond(connection, request);
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Open.erase(connection);
            close(connection);
            ++m_Responses;
        }
        m_Changed.notify_all();
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::thread m_Acceptor;
    std::vector<std::thread> m_Connections; // under m_Mutex while the acceptor runs
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::set<int> m_Open;
    std::vector<Request> m_Requests;
    std::map<std::string, std::string> m_Files;
    int m_Pauses = 0;
    int m_Gates = 0;
    int m_Responses = 0;
    bool m_Stopping = false;
};

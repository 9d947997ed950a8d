// Test helper: a finished download request of a packed web stream read from a file (the streams
// CMake packs from tests/webstream) or given as bytes, for asset-bundle extraction without a
// network. The whole file arrives at once as the last chunk; a download can also be marked
// failed. Main thread.
#pragma once

#include "Runtime/Misc/WWW.h"
#include "Runtime/Serialize/OrvikWebStream.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PackedStreamDownload : public WWW
{
public:
    struct Releaser
    {
        void operator()(WWW* request) const { request->Release(); }
    };
    typedef std::unique_ptr<PackedStreamDownload, Releaser> Ptr;

    // `name` is a packed stream of the folder ("heroes.orvik3d"); a file that does not exist
    // gives a download of no bytes, without a stream.
    static Ptr Make(const std::string& folder, const std::string& name)
    {
        Ptr download(new PackedStreamDownload(folder, name));
        download->Retain();
        return download;
    }

    // A download of the given bytes, as if fetched from "http://127.0.0.1/`name`".
    static Ptr FromBytes(const std::string& name, std::vector<uint8_t> bytes)
    {
        Ptr download(new PackedStreamDownload(name, std::move(bytes)));
        download->Retain();
        return download;
    }

    void SetFailed() { m_Failed = true; }

    void Retain() override { ++m_RefCount; }
    void Release() override
    {
        if (--m_RefCount <= 0)
            delete this;
    }
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() override { return m_Bytes.size(); }
    float GetETA() override { return 0.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return m_Failed ? "failed on purpose" : nullptr; }
    const std::string& GetUrl() override { return m_Url; }
    bool HasDownloaded() override { return !m_Failed; }
    bool WaitForWebStream() override
    {
        if (m_WebStream != nullptr)
            m_WebStream->WaitForDecompression();
        return true;
    }
    int GetType() override { return kPlainRequest; }

private:
    PackedStreamDownload(const std::string& folder, const std::string& name)
        : m_Url("http://127.0.0.1/" + name), m_RefCount(0), m_Failed(false)
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        m_Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        FeedWebStream(true);
    }
    PackedStreamDownload(const std::string& name, std::vector<uint8_t> bytes)
        : m_Bytes(std::move(bytes)), m_Url("http://127.0.0.1/" + name), m_RefCount(0), m_Failed(false)
    {
        FeedWebStream(true);
    }
    ~PackedStreamDownload() override {}

    std::vector<uint8_t> m_Bytes;
    std::string m_Url;
    int m_RefCount;
    bool m_Failed;
};

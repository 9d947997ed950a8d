// Test helper: a finished download of a packed web stream read from a file (the streams CMake packs
// from tests/webstream), for asset-bundle extraction without a network. The whole file is fed at
// once as the last chunk; a download can also be marked failed. Main thread.
#pragma once

#include "Runtime/Misc/WebStreamDownload.h"
#include "Runtime/Serialize/OrvikWebStream.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class PackedStreamDownload : public WebStreamDownload
{
public:
    // `name` is a packed stream of the test stream folder ("heroes.orvik3d"); a name that does not
    // exist gives a download without a stream.
    explicit PackedStreamDownload(const std::string& folder, const std::string& name)
        : m_Url("http://127.0.0.1/" + name), m_Stream(nullptr), m_Downloaded(true)
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in)
            return;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_Stream = new OrvikWebStream(nullptr, 0);
        m_Stream->Retain();
        m_Stream->FeedData(bytes.data(), bytes.size(), true);
    }
    ~PackedStreamDownload() override
    {
        if (m_Stream != nullptr)
            m_Stream->Release();
    }
    PackedStreamDownload(const PackedStreamDownload&) = delete;
    PackedStreamDownload& operator=(const PackedStreamDownload&) = delete;

    void SetFailed() { m_Downloaded = false; }

    bool HasDownloaded() override { return m_Downloaded; }
    void WaitForWebStream() override
    {
        if (m_Stream != nullptr)
            m_Stream->WaitForDecompression();
    }
    int GetType() override { return kPlainRequest; }
    OrvikWebStream* GetWebStream() override { return m_Stream; }
    const char* GetUrl() override { return m_Url.c_str(); }

private:
    std::string m_Url;
    OrvikWebStream* m_Stream;
    bool m_Downloaded;
};

// OrvikWebStream: a downloaded web stream (a header, then an LZMA payload packing level and
// bundle files) decompressed while it arrives. The main thread feeds the bytes (FeedData), runs
// the update passes (Update, UpdateAll) and destroys the stream; a decompression thread of its
// own decodes full 131072-byte blocks as they fill, waking when a block is ready. Retain and
// Release may be called from any thread.
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadEvent.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CompressedFileStream;

struct WebStreamLevel
{
    int32_t levelWord0; // kept, not interpreted
    int32_t levelEnd;   // offset in the decoded data where the level's data ends
};

struct WebStreamHeader
{
    uint32_t version = 0;
    std::string infoString1;
    std::string infoString2;
    uint32_t word1 = 0;
    uint32_t headerSize = 0; // offset of the payload from the start of the file
    uint32_t word2 = 0;      // present from version 2 on
    uint32_t levelsBeforeReady = 0;
    std::vector<WebStreamLevel> levels;
    bool parsed = false;
};

class OrvikWebStream
{
public:
    static constexpr int kBlockSize = 131072;
    static constexpr int kMaxPooledBlocks = 4;

    enum ParseResult
    {
        kParsed = 0,
        kNeedMoreBytes = 1,
        kNotWebStream = 2,
    };
    // Reads a header from the received bytes [begin, end).
    static ParseResult ParseHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);

    // A null cache name keeps the decoded data in memory (the only kind here). Starts the
    // decompression thread and enters the list of live streams.
    OrvikWebStream(const char* cacheName, int version);
    OrvikWebStream(const OrvikWebStream&) = delete;
    OrvikWebStream& operator=(const OrvikWebStream&) = delete;

    // Main thread: the next range of the download; `lastChunk` once the download has ended.
    void FeedData(const uint8_t* data, size_t length, bool lastChunk);
    // Main thread: one update pass; announces the levels whose data is complete.
    void Update();
    // Main thread, once per frame: an update pass over every live stream.
    static void UpdateAll();
    // Main thread, after the last chunk was fed: joins the decompression thread, then updates.
    void WaitForDecompression();

    // The decompression thread's priority (the thread priorities of Thread::SetPriority).
    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }

    void Retain();
    // Destroys the stream when the count drops to 0 or below.
    void Release();

    int GetLevelsLoaded() const { return m_LevelsLoaded; }
    bool IsReadyToStream() const { return m_ReadyToStream; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    bool IsDecompressionDone() const { return m_DecompressionDone.load(std::memory_order_acquire); }
    bool HasAllDataReceived() const { return m_AllDataReceived.load(std::memory_order_acquire); }
    int GetCompressedBytesConsumed() const { return m_CompressedBytesConsumed.load(std::memory_order_acquire); }
    // The first error of the stream (kept, not logged), or null.
    const char* GetError() const { return m_Error.load(std::memory_order_acquire); }
    // Main thread: the header as read from the fed bytes (`parsed` once complete).
    const WebStreamHeader& GetHeader() const { return m_Header; }
    const CompressedFileStream& GetDecompressor() const { return *m_Decompressor; }
    int GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
    void SetAssetBundleInstanceID(int instanceID) { m_AssetBundleInstanceID = instanceID; }

    // The spare block buffers kept process-wide (at most kMaxPooledBlocks).
    static int GetPooledBlockCount();
    // The streams still in the list of live streams.
    static int GetLiveStreamCount();

private:
    struct Block
    {
        // Bytes used: stored by the main thread after copying them (release), read by the
        // decompression thread (acquire), which takes a block only once it is full or the last.
        std::atomic<int> size;
        uint8_t* data;
    };

    ~OrvikWebStream();
    static void* DecompressionThread(void* self);
    void Decompress();
    void DecompressBlocks();
    // Stopping, or an error: nothing more is decoded.
    bool HasFailed() const;
    // Decompression thread, once it failed: gives back the queued blocks the main thread no
    // longer fills.
    void DropFullBlocks();
    bool TakeOldestBlock(Block*& block);
    void SetError(const char* error);
    void Unlink();

    int m_LevelsLoaded;
    int m_RefCount; // guarded by the list mutex
    std::atomic<int> m_CompressedBytesConsumed;
    int m_AssetBundleInstanceID;
    bool m_ReadyToStream;
    std::atomic<bool> m_HeaderParsed;
    std::atomic<bool> m_StopRequested;
    std::atomic<bool> m_AllDataReceived;
    std::atomic<bool> m_DecompressionDone;
    std::atomic<const char*> m_Error;
    WebStreamHeader m_Header;
    Thread m_Thread;
    bool m_InList;
    std::list<OrvikWebStream*>::iterator m_ListPosition;
    CompressedFileStream* m_Decompressor;
    std::list<Block*> m_Blocks; // oldest first
    Mutex m_BlocksMutex;
    // Wakes the decompression thread when a block fills, the data ends or the stream stops.
    ThreadEvent m_DataEvent;
    int m_BlocksFed; // main thread: blocks started by FeedData
};

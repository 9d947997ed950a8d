// OrvikWebStream: header parsing, feeding, the decompression thread, update passes, the list of
// live streams and the block pool. Lock order: the list mutex may be held while a stream's
// blocks mutex or the pool mutex is taken; those two are never held across another lock.
#include "Runtime/Serialize/OrvikWebStream.h"

#include "Runtime/Serialize/CompressedFileStreamMemory.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const kHeaderError = "Invalid Orvik Web File (Can't parse header).";
const char* const kLengthError = "Bad file length.";
// The longest the decompression thread sleeps before it looks at the stream again on its own;
// feeding and destruction wake it at once.
const double kDecompressionWaitSeconds = 0.05;

// The list of live streams; its mutex also guards every stream's reference count.
struct StreamList
{
    Mutex mutex;
    std::list<OrvikWebStream*> streams;
};
StreamList& GetStreamList()
{
    static StreamList s_List;
    return s_List;
}

// Spare 131072-byte block buffers, shared by every stream.
struct BlockPool
{
    Mutex mutex;
    std::vector<uint8_t*> buffers;
    ~BlockPool()
    {
        for (uint8_t* buffer : buffers)
            delete[] buffer;
    }
};
BlockPool& GetBlockPool()
{
    static BlockPool s_Pool;
    return s_Pool;
}

uint8_t* TakeBlockBuffer()
{
    BlockPool& pool = GetBlockPool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (!pool.buffers.empty())
        {
            uint8_t* buffer = pool.buffers.back();
            pool.buffers.pop_back();
            return buffer;
        }
    }
    return new uint8_t[OrvikWebStream::kBlockSize];
}

void GiveBlockBuffer(uint8_t* buffer)
{
    BlockPool& pool = GetBlockPool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (int(pool.buffers.size()) < OrvikWebStream::kMaxPooledBlocks)
        {
            pool.buffers.push_back(buffer);
            return;
        }
    }
    delete[] buffer;
}

// Reads forward through the received bytes; every read fails once it would pass the end.
class HeaderReader
{
public:
    HeaderReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}
    bool ReadString(std::string& value)
    {
        const void* nul = std::memchr(m_Position, 0, size_t(m_End - m_Position));
        if (nul == nullptr)
            return false;
        value.assign(reinterpret_cast<const char*>(m_Position), static_cast<const uint8_t*>(nul) - m_Position);
        m_Position = static_cast<const uint8_t*>(nul) + 1;
        return true;
    }
    bool ReadWord(uint32_t& value)
    {
        if (m_End - m_Position < 4)
            return false;
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) | (uint32_t(m_Position[2]) << 8) |
                uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
} // namespace

OrvikWebStream::ParseResult OrvikWebStream::ParseHeader(WebStreamHeader& header, const uint8_t* begin,
                                                        const uint8_t* end)
{
    HeaderReader reader(begin, end);
    std::string signature;
    if (!reader.ReadString(signature))
        return kNeedMoreBytes;
    if (signature != "OrvikWeb")
        return kNotWebStream;
    if (!reader.ReadWord(header.version) || !reader.ReadString(header.infoString1) ||
        !reader.ReadString(header.infoString2) || !reader.ReadWord(header.word1) || !reader.ReadWord(header.headerSize))
        return kNeedMoreBytes;
    if (size_t(end - begin) < header.headerSize)
        return kNeedMoreBytes;
    uint32_t levelCount;
    if (!reader.ReadWord(header.levelsBeforeReady) || !reader.ReadWord(levelCount))
        return kNeedMoreBytes;
    if (header.levelsBeforeReady > levelCount)
        return kNotWebStream;
    // Each entry takes 8 bytes: a count beyond the received bytes cannot be complete.
    if (size_t(end - begin) / 8 < levelCount)
        return kNeedMoreBytes;
    header.levels.resize(levelCount);
    for (WebStreamLevel& level : header.levels)
    {
        uint32_t word0, levelEnd;
        if (!reader.ReadWord(word0) || !reader.ReadWord(levelEnd))
            return kNeedMoreBytes;
        level.levelWord0 = int32_t(word0);
        level.levelEnd = int32_t(levelEnd);
    }
    header.word2 = 0;
    if (header.version >= 2 && !reader.ReadWord(header.word2))
        return kNeedMoreBytes;
    header.parsed = true;
    return kParsed;
}

OrvikWebStream::OrvikWebStream(const char* cacheName, int version)
    : m_LevelsLoaded(0), m_RefCount(0), m_CompressedBytesConsumed(0), m_AssetBundleInstanceID(0),
      m_ReadyToStream(false), m_HeaderParsed(false), m_StopRequested(false), m_AllDataReceived(false),
      m_DecompressionDone(false), m_Error(nullptr), m_InList(false), m_Decompressor(nullptr), m_BlocksFed(0)
{
    // Cached (on-disk) streams do not exist here: the data always stays in memory.
    (void)cacheName;
    (void)version;
    m_Decompressor = new CompressedFileStreamMemory();
    m_Thread.Run(DecompressionThread, this);
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    m_ListPosition = list.streams.insert(list.streams.end(), this);
    m_InList = true;
}

OrvikWebStream::~OrvikWebStream()
{
    // First out of the list: a pass of UpdateAll on another thread finishes before we go on.
    Unlink();
    m_StopRequested.store(true, std::memory_order_release);
    m_DataEvent.Signal();
    m_Thread.WaitForExit(true);
    delete m_Decompressor;
    for (Block* block : m_Blocks)
    {
        GiveBlockBuffer(block->data);
        delete block;
    }
    m_Blocks.clear();
}

void OrvikWebStream::Unlink()
{
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    if (m_InList)
    {
        list.streams.erase(m_ListPosition);
        m_InList = false;
    }
}

void OrvikWebStream::Retain()
{
    Mutex::AutoLock lock(GetStreamList().mutex);
    ++m_RefCount;
}

void OrvikWebStream::Release()
{
    bool destroy;
    {
        Mutex::AutoLock lock(GetStreamList().mutex);
        destroy = --m_RefCount <= 0;
    }
    if (destroy)
        delete this;
}

void OrvikWebStream::FeedData(const uint8_t* data, size_t length, bool lastChunk)
{
    // A failed stream never decodes again: later bytes are dropped, not kept in blocks.
    while (length > 0 && !HasFailed())
    {
        Block* block;
        {
            Mutex::AutoLock lock(m_BlocksMutex);
            if (m_Blocks.empty() || m_Blocks.back()->size.load(std::memory_order_relaxed) == kBlockSize)
            {
                block = new Block;
                block->size.store(0, std::memory_order_relaxed);
                block->data = TakeBlockBuffer();
                m_Blocks.push_back(block);
                ++m_BlocksFed;
            }
            else
                block = m_Blocks.back();
        }
        // Outside the lock: the thread takes this block only once it is full or the last one.
        const int size = block->size.load(std::memory_order_relaxed);
        const size_t take = std::min(length, size_t(kBlockSize - size));
        std::memcpy(block->data + size, data, take);
        // The main thread's copy of the header comes from the first block, before the thread
        // may take it (it takes it once full or the last).
        if (!m_Header.parsed && m_BlocksFed == 1)
            ParseHeader(m_Header, block->data, block->data + size + take);
        block->size.store(size + int(take), std::memory_order_release);
        data += take;
        length -= take;
        if (size + int(take) == kBlockSize)
            m_DataEvent.Signal();
    }
    if (lastChunk)
    {
        m_AllDataReceived.store(true, std::memory_order_release);
        m_DataEvent.Signal();
    }
}

bool OrvikWebStream::HasFailed() const
{
    return GetError() != nullptr || m_StopRequested.load(std::memory_order_acquire);
}

void OrvikWebStream::DropFullBlocks()
{
    // The newest block may still be filling on the main thread outside the lock; a full one is
    // no longer touched there.
    Mutex::AutoLock lock(m_BlocksMutex);
    for (std::list<Block*>::iterator it = m_Blocks.begin(); it != m_Blocks.end();)
    {
        Block* block = *it;
        if (block->size.load(std::memory_order_acquire) < kBlockSize)
        {
            ++it;
            continue;
        }
        GiveBlockBuffer(block->data);
        delete block;
        it = m_Blocks.erase(it);
    }
}

void OrvikWebStream::SetError(const char* error)
{
    const char* none = nullptr;
    m_Error.compare_exchange_strong(none, error, std::memory_order_acq_rel);
}

void* OrvikWebStream::DecompressionThread(void* self)
{
    static_cast<OrvikWebStream*>(self)->Decompress();
    return nullptr;
}

bool OrvikWebStream::TakeOldestBlock(Block*& block)
{
    Mutex::AutoLock lock(m_BlocksMutex);
    if (m_Blocks.empty())
        return false;
    block = m_Blocks.front();
    m_Blocks.pop_front();
    return true;
}

void OrvikWebStream::Decompress()
{
    DecompressBlocks();
    // A stream that failed keeps nothing it will not read.
    if (GetError() != nullptr)
        DropFullBlocks();
}

void OrvikWebStream::DecompressBlocks()
{
    // An error set on the main thread (an unreadable directory) ends decoding too.
    while (!HasFailed())
    {
        // Read before the blocks: when it says all data is in, every block is complete.
        const bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        Block* oldest = nullptr;
        {
            Mutex::AutoLock lock(m_BlocksMutex);
            if (!m_Blocks.empty())
                oldest = m_Blocks.front();
        }
        if (oldest == nullptr)
        {
            if (allReceived)
                break;
            m_DataEvent.WaitForSignal(kDecompressionWaitSeconds);
            continue;
        }
        if (oldest->size.load(std::memory_order_acquire) < kBlockSize && !allReceived)
        {
            m_DataEvent.WaitForSignal(kDecompressionWaitSeconds);
            continue;
        }
        Block* block = nullptr;
        TakeOldestBlock(block);
        const uint8_t* data = block->data;
        size_t length = size_t(block->size.load(std::memory_order_acquire));
        if (!m_HeaderParsed.load(std::memory_order_relaxed))
        {
            // The whole header must lie in the first block.
            WebStreamHeader header;
            if (ParseHeader(header, data, data + length) != kParsed)
            {
                SetError(kHeaderError);
                m_StopRequested.store(true, std::memory_order_release);
                GiveBlockBuffer(block->data);
                delete block;
                return;
            }
            data += header.headerSize;
            length -= header.headerSize;
            m_HeaderParsed.store(true, std::memory_order_release);
        }
        m_Decompressor->Decompress(data, length);
        const char* error = m_Decompressor->GetError();
        GiveBlockBuffer(block->data);
        delete block;
        if (error != nullptr)
        {
            SetError(error);
            return;
        }
        m_CompressedBytesConsumed.fetch_add(int(length), std::memory_order_release);
    }
    if (HasFailed())
        return;

    // All data is in and decoded.
    if (!m_Decompressor->ArePropertiesDecoded())
        SetError("Invalid Orvik Web File (Couldn't Decode Properties).");
    else if (m_Decompressor->GetDecodedSize() == m_Decompressor->GetExpectedSize())
    {
        m_Decompressor->Finish();
        if (m_Decompressor->GetError() != nullptr)
            SetError(m_Decompressor->GetError());
    }
    else
        SetError(kLengthError);
    m_DecompressionDone.store(true, std::memory_order_release);
}

void OrvikWebStream::Update()
{
    const int levelCount = int(m_Header.levels.size());
    if (GetError() != nullptr || m_LevelsLoaded >= levelCount)
        return;
    const uint32_t decoded = m_Decompressor->GetDecodedSize();
    int next = m_LevelsLoaded;
    // A level ending exactly at the decoded size is complete.
    while (next < levelCount && uint32_t(m_Header.levels[next].levelEnd) <= decoded)
        ++next;
    if (next == m_LevelsLoaded)
        return;
    if (!m_Decompressor->ParseDirectory())
    {
        // A directory that cannot be read ends the stream: its files cannot be found.
        SetError(m_Decompressor->GetError());
        return;
    }
    m_LevelsLoaded = next;
    m_ReadyToStream = m_LevelsLoaded >= int(m_Header.levelsBeforeReady);
    if (m_LevelsLoaded == levelCount)
        Unlink(); // the list mutex is recursive: UpdateAll may hold it
}

void OrvikWebStream::UpdateAll()
{
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    for (std::list<OrvikWebStream*>::iterator it = list.streams.begin(); it != list.streams.end();)
    {
        OrvikWebStream* stream = *it;
        ++it; // the pass may unlink this stream
        stream->Update();
    }
}

void OrvikWebStream::WaitForDecompression()
{
    m_Thread.WaitForExit(true);
    Update();
}

int OrvikWebStream::GetPooledBlockCount()
{
    BlockPool& pool = GetBlockPool();
    Mutex::AutoLock lock(pool.mutex);
    return int(pool.buffers.size());
}

int OrvikWebStream::GetLiveStreamCount()
{
    StreamList& list = GetStreamList();
    Mutex::AutoLock lock(list.mutex);
    return int(list.streams.size());
}

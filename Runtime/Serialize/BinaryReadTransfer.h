// BinaryReadTransfer: the visitor that reads an object's fields from its serialized bytes (a
// range of a block cache: one object of a serialized file, or a memory buffer). Fields are read
// in visiting order without names or tags; strings, arrays and typeless data carry a count.
// Counts read from the data are checked against the bytes left in the object's range before a
// container is sized: a count that cannot fit logs the corruption message and reads as 0.
//
// References: with kOptionFileReferences, (m_FileID, m_PathID) becomes an instance ID through
// the installed persistent manager; without it m_FileID is the instance ID.
//
// Resource images: a class may make one of the file's images active before an array; the array
// then reads "ri_size" (count) and "ri_offset" instead of its elements, takes its elements from
// the image, and the image stops being active.
//
// Threads: one visitor per read, on the thread that reads the cache (main or loading thread).
#pragma once

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

class ResourceImage;

// Where a class streams its bytes from later: an offset and a size inside an image file.
struct StreamingInfo
{
    uint32_t m_Offset = 0;
    uint32_t m_Size = 0;
    std::string m_Path;
};

class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(uint32_t flags = 0);

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTypeTree() { return false; }
    static constexpr bool IsRemapPPtr() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }

    // Starts reading [position, position + length) of the cache.
    void SetupReading(CacheBase& cache, int position, int length);
    // The final absolute position (checked against the range); unlocks the block.
    int EndReading() { return m_Cache.End(); }
    // The file's kResourceImageCount images (the array may be null, entries may be null).
    void SetResourceImages(ResourceImage* const* images);
    // Makes image `index` active for the next array read; -1 clears it.
    void SetActiveResourceImage(int index);

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferBasicData(T& data)
    {
        // A bool holding any byte but 0 or 1 is undefined to read: a damaged file's byte becomes
        // true or false here.
        if constexpr (std::is_same<T, bool>::value)
        {
            uint8_t byte = 0;
            m_Cache.Read(&byte, 1);
            data = byte != 0;
        }
        else
            m_Cache.Read(&data, sizeof(T));
    }
    template <class T> void TransferPPtr(T& reference) { reference.SetInstanceID(ReadPPtr()); }

    template <class T> void TransferSTLStyleArray(T& container, TransferMetaFlags metaFlags)
    {
        typedef typename T::value_type Element;
        if (m_ActiveResourceImage != nullptr)
        {
            ReadArrayFromResourceImage(container);
            return;
        }
        const int32_t count = ReadCount(MinimumSerializedSize<Element>());
        container.resize(static_cast<size_t>(count));
        if (count == 0)
            return;
        if constexpr (SerializeTraits<Element>::kIsBasicType)
            ReadDirect(&container[0], count * static_cast<int>(sizeof(Element)));
        else
        {
            for (Element& element : container)
                Transfer(element, "data");
        }
    }
    template <class T> void TransferSTLStyleMap(T& map)
    {
        typedef std::pair<typename T::key_type, typename T::mapped_type> Element;
        map.clear();
        const int32_t count = ReadCount(MinimumSerializedSize<Element>());
        for (int32_t i = 0; i < count; ++i)
        {
            Element element;
            Transfer(element, "data");
            map.insert(std::move(element));
        }
    }

    // The count of typeless bytes; 0 (logged) when it does not fit the object's range.
    void TransferTypelessDataHeader(int32_t& size, const char* name = "",
                                    TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        size = ReadCount(1);
    }
    // Copies `size` bytes into `data`, or skips them when data is null; then aligns.
    void TransferTypelessData(int32_t size, void* data, const char* name = "",
                              TransferMetaFlags metaFlags = kNoTransferFlags);

    // For arrays of fixed-size records read as one block: the element count, checked for
    // elementSize bytes each (0, logged, when it cannot fit).
    int32_t ReadArrayCount(int elementSize) { return ReadCount(elementSize); }
    bool HasActiveResourceImage() const { return m_ActiveResourceImage != nullptr; }
    // Reads an image array's "ri_size" and "ri_offset", makes no image active any more and
    // returns the array's bytes in the image (null, logged, when they are not all there).
    const uint8_t* ReadResourceImageArray(int elementSize, uint32_t& count);

    void ReadDirect(void* destination, int size) { m_Cache.Read(destination, size); }
    void Skip(int size) { m_Cache.Skip(size); }
    void Align() { m_Cache.Align(); }
    void SetVersion(int) {}
    void AddMetaFlag(TransferMetaFlags) {}

    // The active image's bytes [offset, offset + size): null, logged, without an active image
    // or when the range is outside the image.
    const uint8_t* GetResourceImageData(uint32_t offset, uint32_t size);
    // {offset, size, active image path} for a class that streams its bytes; false without an
    // active image.
    bool GetStreamedData(uint32_t offset, uint32_t size, StreamingInfo& info);

    bool IsOutOfBounds() const { return m_Cache.IsOutOfBounds(); }
    CacheWrapReader& GetCacheReader() { return m_Cache; }

private:
    int ReadPPtr();
    // A count from the data, checked for elementSize bytes per element; 0 when it cannot fit.
    int32_t ReadCount(int elementSize);

    template <class T> void ReadArrayFromResourceImage(T& container)
    {
        typedef typename T::value_type Element;
        uint32_t count = 0;
        const uint8_t* data = ReadResourceImageArray(static_cast<int>(sizeof(Element)), count);
        const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(Element);
        if constexpr (SerializeTraits<Element>::kIsBasicType)
        {
            // The elements are in the image: take them, so the array is not left without them.
            if (data != nullptr)
            {
                container.resize(count);
                if (count != 0)
                    std::memcpy(&container[0], data, static_cast<size_t>(bytes));
            }
        }
    }

    CacheWrapReader m_Cache;
    ResourceImage* m_ActiveResourceImage;
    ResourceImage* m_ResourceImages[kResourceImageCount];
    uint32_t m_Flags;
};

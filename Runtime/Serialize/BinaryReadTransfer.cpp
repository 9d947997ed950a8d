// BinaryReadTransfer: references, counts and resource images. Threads: see the header.
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include "Runtime/BaseClasses/PersistentObjectLoader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"

// Reads references, counts, typeless bytes and image arrays through one CacheWrapReader, whose
// cursor they all share, so fields must be visited in the order they were written. SetupReading
// has to come first because it gives m_Cache its block and range. The active resource image is
// one-shot state: SetActiveResourceImage picks it from the table and ReadResourceImageArray
// consumes it.
BinaryReadTransfer::BinaryReadTransfer(uint32_t flags) : m_ActiveResourceImage(nullptr), m_Flags(flags)
{
    for (ResourceImage*& image : m_ResourceImages)
        image = nullptr;
}

void BinaryReadTransfer::SetupReading(CacheBase& cache, int position, int length)
{
    m_Cache.InitRead(cache, position, length);
}

// Copies the pointers, not the images, so the images must outlive their use here.
void BinaryReadTransfer::SetResourceImages(ResourceImage* const* images)
{
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = images ? images[i] : nullptr;
}

void BinaryReadTransfer::SetActiveResourceImage(int index)
{
    m_ActiveResourceImage = index >= 0 && index < kResourceImageCount ? m_ResourceImages[index] : nullptr;
}

int BinaryReadTransfer::ReadPPtr()
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    m_Cache.Read(&fileID, sizeof(fileID));
    // Both halves are read in either mode, so a reference takes 8 bytes whatever the flags.
    m_Cache.Read(&pathID, sizeof(pathID));
    if ((m_Flags & kOptionFileReferences) == 0)
        return fileID; // an in-memory copy: m_FileID is the instance ID
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = fileID;
    identifier.localIdentifierInFile = pathID;
    int instanceID = 0;
    FileAndPathIdToInstanceId(identifier, instanceID);
    return instanceID;
}

int32_t BinaryReadTransfer::ReadCount(int elementSize)
{
    int32_t count = 0;
    m_Cache.Read(&count, sizeof(count));
    if (count == 0)
        return 0;
    // A negative or oversized count is damage: report it as an overrun and read nothing.
    if (count < 0)
    {
        m_Cache.CheckAvailable(INT64_MAX / 2);
        return 0;
    }
    // The product is formed in 64 bits: 1,000,000,000 elements of 8 bytes would overflow an int.
    if (!m_Cache.CheckAvailable(static_cast<int64_t>(count) * elementSize))
        return 0;
    return count;
}

void BinaryReadTransfer::TransferTypelessData(int32_t size, void* data, const char* name, TransferMetaFlags metaFlags)
{
    // An empty block skips the alignment too, as the writer does; both sides must agree or later
    // fields shift.
    if (size <= 0)
        return;
    if (data != nullptr)
        m_Cache.Read(data, size);
    else
        m_Cache.Skip(size);
    m_Cache.Align();
}

const uint8_t* BinaryReadTransfer::GetResourceImageData(uint32_t offset, uint32_t size)
{
    if (m_ActiveResourceImage == nullptr)
    {
        ErrorString("Resource image for '" + m_Cache.GetCache().GetPathName() + "' couldn't be loaded!");
        return nullptr;
    }
    const uint8_t* data = m_ActiveResourceImage->GetDataRange(offset, size);
    if (data == nullptr)
        ErrorString("Resource image for '" + m_Cache.GetCache().GetPathName() + "' couldn't be loaded!");
    return data;
}

const uint8_t* BinaryReadTransfer::ReadResourceImageArray(int elementSize, uint32_t& count)
{
    uint32_t offset = 0;
    count = 0;
    TransferBasicData(count);
    TransferBasicData(offset);
    const uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize);
    // 1,073,741,824 elements of 4 bytes make 4,294,967,296, which would wrap to 0 in 32 bits, so a
    // product that large yields null instead.
    const uint8_t* data = bytes <= UINT32_MAX ? GetResourceImageData(offset, static_cast<uint32_t>(bytes)) : nullptr;
    // Cleared on failure as well, so the next array reads its elements inline.
    m_ActiveResourceImage = nullptr;
    return data;
}

bool BinaryReadTransfer::GetStreamedData(uint32_t offset, uint32_t size, StreamingInfo& info)
{
    // On false, info keeps its old values. Success leaves the image active, unlike
    // ReadResourceImageArray.
    if (m_ActiveResourceImage == nullptr)
        return false;
    info.m_Offset = offset;
    info.m_Size = size;
    info.m_Path = m_ActiveResourceImage->GetPathName();
    return true;
}

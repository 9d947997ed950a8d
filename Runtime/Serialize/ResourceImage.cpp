// Resource images: whole companion files in memory. See ResourceImage.h for threads.
#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <climits>

ResourceImage::ResourceImage(const std::string& pathName, bool streaming) : m_Size(0), m_PathName(pathName)
{
    if (streaming)
        return;
    const int64_t length = GetFileLength(pathName);
    if (length == 0)
    {
        // An empty image is fine; a missing or unreadable one is not.
        if (!IsFilePresent(pathName))
            ErrorString("Could not read resource image " + pathName);
        return;
    }
    std::unique_ptr<uint8_t[]> data(length <= INT_MAX ? new uint8_t[static_cast<size_t>(length)] : nullptr);
    if (data == nullptr || !ReadFileIntoBuffer(pathName, data.get(), static_cast<int>(length)))
    {
        ErrorString("Could not read resource image " + pathName);
        return;
    }
    m_Data = std::move(data);
    m_Size = static_cast<uint32_t>(length);
}

const uint8_t* ResourceImage::GetDataRange(uint32_t offset, uint32_t size) const
{
    if (m_Data == nullptr || offset > m_Size || size > m_Size - offset)
        return nullptr;
    return m_Data.get() + offset;
}

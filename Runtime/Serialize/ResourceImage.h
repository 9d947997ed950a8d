// ResourceImage: a companion file of a serialized file (see kResourceImageSuffixes), read
// whole into memory, from which objects take large byte arrays without copying. The
// streaming image keeps only its path: its bytes are streamed from the file later.
//
// Threads: made by the persistent manager under its mutex; read-only afterwards, so readers
// on any thread may share it while its SerializedFile lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ResourceImage
{
public:
    // Reads the whole file unless `streaming`. A file that cannot be read (or is 2 GiB or
    // longer) logs "Could not read resource image <path>" and leaves the image empty.
    ResourceImage(const std::string& pathName, bool streaming);
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const uint8_t* GetData() const { return m_Data.get(); } // null when empty or streaming
    uint32_t GetSize() const { return m_Size; }
    const std::string& GetPathName() const { return m_PathName; }

    // The `size` bytes at `offset`, or null when they are not all inside the image: offsets
    // and sizes come from object data, which is outside input.
    const uint8_t* GetDataRange(uint32_t offset, uint32_t size) const;

private:
    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Size;
    std::string m_PathName;
};

// Writing serialized files. See SerializedFileWriter.h for the layout choices and threads.
#include "Runtime/Serialize/SerializedFileWriter.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
// Overwrites four bytes that `out` must already hold at `at`; nothing here grows the vector. The
// shifts run 24, 16, 8, 0, so 114 is stored as 0, 0, 0, 114.
void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Appends the lowest byte first. A negative value is sign-extended by the cast to 64 bits, but
// only sizeof(T) bytes are taken, so an int32_t of -1 gives four 0xFF bytes.
template <class T> void AppendLittleEndian(std::vector<uint8_t>& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// Strings are stored with a 0 terminator, so they may not hold one.
bool AppendString(std::vector<uint8_t>& out, const std::string& text)
{
    if (text.find('\0') != std::string::npos)
    {
        // c_str() ends the logged text at the first 0 byte, so "a\0b" is reported as "a".
        ErrorString("Cannot write a serialized-file string that holds a 0 byte: \"" + std::string(text.c_str()) + "\"");
        return false;
    }
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return true;
}
} // namespace

bool SerializedFileWriter::AddObject(int pathID, int classID, const void* bytes, size_t size)
{
    // One search gives both the duplicate check and the insertion point that keeps m_Objects
    // sorted: adding path ID 9 and then 2 puts 2 in front.
    std::vector<PendingObject>::iterator at =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const PendingObject& object, int id) { return object.m_PathID < id; });
    if (at != m_Objects.end() && at->m_PathID == pathID)
    {
        ErrorString(FormatString("Cannot write two objects with path ID %d", pathID));
        return false;
    }
    // Accepts the signed and the unsigned 16-bit ranges together, -32768 to 65535.
    if (classID < INT16_MIN || classID > UINT16_MAX)
    {
        ErrorString(FormatString("Cannot write class ID %d: it does not fit 16 bits", classID));
        return false;
    }
    PendingObject object;
    object.m_PathID = pathID;
    object.m_ClassID = classID;
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    // The bytes are copied, so the caller may free its buffer after the call. A size of 0 makes a
    // valid empty object.
    object.m_Bytes.assign(first, first + size);
    m_Objects.insert(at, std::move(object));
    return true;
}

void SerializedFileWriter::AddExternalReference(const ExternalReference& reference)
{
    m_Externals.push_back(reference);
}

// Everything is built in a local buffer and swapped into `bytes` at the end, so a failed call
// leaves `bytes` as it was. Objects come before the metadata because the table needs their starts.
bool SerializedFileWriter::WriteToMemory(std::vector<uint8_t>& bytes) const
{
    // Header placeholder, then the object data at 4-aligned starts.
    std::vector<uint8_t> out(kSerializedFileHeaderSize, 0);
    std::vector<uint32_t> starts;
    starts.reserve(m_Objects.size());
    for (const PendingObject& object : m_Objects)
    {
        // Rounds up to the next multiple of 4: 25 becomes 28, while 28 stays.
        out.resize((out.size() + 3) & ~size_t(3), 0);
        // Checked before the copy, so each start and size fits the 32-bit table fields.
        if (out.size() + object.m_Bytes.size() > INT32_MAX)
        {
            ErrorString("Cannot write a serialized file of 2 GiB or more");
            return false;
        }
        starts.push_back(static_cast<uint32_t>(out.size()));
        out.insert(out.end(), object.m_Bytes.begin(), object.m_Bytes.end());
    }
    // No padding follows the last object, so the metadata can start at an odd offset.
    const size_t metadataOffset = out.size();

    out.push_back(kLittleEndianFile);
    AppendString(out, kSerializedFileEngineVersion);
    AppendLittleEndian<int32_t>(out, kSerializedFileTargetPlatform);
    AppendLittleEndian<int32_t>(out, 0); // type trees
    AppendLittleEndian<int32_t>(out, 0); // 4-byte path IDs
    AppendLittleEndian<int32_t>(out, static_cast<int32_t>(m_Objects.size()));
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const PendingObject& object = m_Objects[i];
        AppendLittleEndian<uint32_t>(out, static_cast<uint32_t>(object.m_PathID));
        // `starts` was filled in the order of m_Objects, so index i names the same object in both.
        // The value counts from the file start.
        AppendLittleEndian<uint32_t>(out, starts[i]);
        AppendLittleEndian<uint32_t>(out, static_cast<uint32_t>(object.m_Bytes.size()));
        AppendLittleEndian<int32_t>(out, object.m_ClassID); // type ID: the class ID
        AppendLittleEndian<uint16_t>(out, static_cast<uint16_t>(object.m_ClassID));
        AppendLittleEndian<uint16_t>(out, 0); // not destroyed
    }
    AppendLittleEndian<int32_t>(out, static_cast<int32_t>(m_Externals.size()));
    for (const ExternalReference& external : m_Externals)
    {
        if (!AppendString(out, external.m_AssetPath))
            return false;
        for (uint32_t word : external.m_GUID.m_Data)
            AppendLittleEndian<uint32_t>(out, word);
        AppendLittleEndian<int32_t>(out, external.m_Type);
        if (!AppendString(out, external.m_PathName))
            return false;
    }
    if (!AppendString(out, m_TrailingString))
        return false;
    // The check in the object loop does not cover the metadata, which can still push the file over
    // the limit.
    if (out.size() > INT32_MAX)
    {
        ErrorString("Cannot write a serialized file of 2 GiB or more");
        return false;
    }

    // The header is filled last because both lengths are known only now. The metadata ends the
    // file, so its offset is the file size minus the first word.
    PutBigEndian32(out, 0, static_cast<uint32_t>(out.size() - metadataOffset));
    PutBigEndian32(out, 4, static_cast<uint32_t>(out.size()));
    PutBigEndian32(out, 8, kSerializedFileVersion);
    bytes.swap(out);
    return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
    // Refused input returns here, before any file is touched.
    std::vector<uint8_t> bytes;
    if (!WriteToMemory(bytes))
        return false;
    const std::string absolutePath = ToAbsolutePath(path);
    // The temporary file sits in the target's own folder, so the rename does not have to cross
    // file systems.
    const std::string temporaryPath = absolutePath + ".tmp";
    if (!WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), temporaryPath))
    {
        std::remove(temporaryPath.c_str());
        return false;
    }
    if (std::rename(temporaryPath.c_str(), absolutePath.c_str()) != 0)
    {
        ErrorString("Could not move the written serialized file into place at " + absolutePath);
        std::remove(temporaryPath.c_str());
        return false;
    }
    return true;
}

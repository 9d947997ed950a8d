// Test support for the settings managers: StoredData builds serialized bytes by hand in the
// binary transfers' layout (little-endian fields in order, strings as a count and characters,
// padding to 4 where asked), so tests can check what a class writes and read records that the
// public API never produces. Test binaries only.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class StoredData
{
public:
    StoredData& Int(int32_t value) { return Append(&value, sizeof(value)); }
    StoredData& Float(float value) { return Append(&value, sizeof(value)); }
    StoredData& Bool(bool value)
    {
        const uint8_t byte = value ? 1 : 0;
        return Append(&byte, 1);
    }
    StoredData& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    StoredData& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Append(text.data(), text.size());
        return Align();
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    StoredData& Append(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<uint8_t> m_Bytes;
};

// Overwrites the 32-bit field at a byte offset of serialized data.
inline void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
inline void PatchFloat(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// MaterialPropertyBlock.
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <cstring>

MaterialPropertyBlock* MaterialPropertyBlock::Create()
{
    return new MaterialPropertyBlock;
}

void MaterialPropertyBlock::Retain()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ++m_RefCount;
}

void MaterialPropertyBlock::Release()
{
    // The count is tested under the lock, so just one caller sees it reach zero. The delete waits
    // until the inner scope has unlocked, because m_Mutex is a member and must not be destroyed
    // while held.
    bool last;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        last = --m_RefCount == 0;
    }
    if (last)
        delete this;
}

// Takes all length bytes or none, so a record is not cut short at the end of the buffer. A float
// record is 12 bytes, a vector 24 and a matrix 72: two matrices (144) leave 48 bytes, room for two
// vectors but not for a third matrix.
bool MaterialPropertyBlock::AddBytes(const void* record, int length)
{
    if (length < 0 || m_Used + length > kCapacity)
        return false;
    std::memcpy(m_Data + m_Used, record, length);
    m_Used += length;
    return true;
}

bool MaterialPropertyBlock::AddFloat(ShaderPropertyName name, float value)
{
    // Word 0 is the name's ID, word 1 the kind, and the value starts at byte 8.
    // ApplyMaterialPropertyRecords reads this same layout, so the two must change together.
    uint32_t record[3];
    std::memcpy(&record[0], &name.index, 4);
    record[1] = kFloat;
    std::memcpy(&record[2], &value, 4);
    return AddBytes(record, sizeof(record));
}

bool MaterialPropertyBlock::AddVector(ShaderPropertyName name, const float value[4])
{
    uint32_t record[6];
    std::memcpy(&record[0], &name.index, 4);
    record[1] = kVector;
    std::memcpy(&record[2], value, 16);
    return AddBytes(record, sizeof(record));
}

bool MaterialPropertyBlock::AddColor(ShaderPropertyName name, float r, float g, float b, float a)
{
    const float value[4] = {r, g, b, a};
    return AddVector(name, value);
}

bool MaterialPropertyBlock::AddMatrix(ShaderPropertyName name, const Matrix4x4f& matrix)
{
    uint32_t record[18];
    std::memcpy(&record[0], &name.index, 4);
    record[1] = kMatrix;
    std::memcpy(&record[2], matrix.GetPtr(), 64);
    return AddBytes(record, sizeof(record));
}

void ApplyMaterialPropertyBlock(const MaterialPropertyBlock& block, Material& material)
{
    ApplyMaterialPropertyRecords(block.GetData(), block.GetUsed(), material);
}

void ApplyMaterialPropertyRecords(const uint8_t* data, int used, Material& material)
{
    ShaderLang::PropertySheet& sheet = material.GetProperties();
    int offset = 0;
    // Records are applied in the order they were added, so a later one for the same name and kind
    // overwrites an earlier one. An unknown kind ends the walk, since nothing tells its length or
    // where the next record starts.
    while (offset + 8 <= used)
    {
        int32_t id;
        uint32_t kind;
        std::memcpy(&id, data + offset, 4);
        std::memcpy(&kind, data + offset + 4, 4);
        const ShaderPropertyName name(id);
        if (kind == MaterialPropertyBlock::kVector)
        {
            float value[4];
            std::memcpy(value, data + offset + 8, 16);
            sheet.SetVector(name, value);
            // 8 bytes of ID and kind plus 16 of value, the size AddVector packs.
            offset += 24;
        }
        else if (kind == MaterialPropertyBlock::kMatrix)
        {
            Matrix4x4f matrix;
            std::memcpy(matrix.GetPtr(), data + offset + 8, 64);
            sheet.SetMatrix(name, matrix);
            offset += 72;
        }
        else if (kind == MaterialPropertyBlock::kFloat)
        {
            float value;
            std::memcpy(&value, data + offset + 8, 4);
            sheet.SetFloat(name, value);
            offset += 12;
        }
        else
            break;
    }
}

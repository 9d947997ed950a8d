// MaterialPropertyBlock: a few property values (floats, vectors and colours, matrices) applied on
// top of a material just before drawing, packed as records into a fixed 192-byte buffer so that
// adding and applying never allocate. The managed object holds one reference; the finalizer
// thread may drop it, hence the count under a mutex.
//
// Threads: adding and applying on the main thread; Retain and Release from any thread.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <cstdint>
#include <mutex>

class Material;

class MaterialPropertyBlock
{
public:
    enum
    {
        kCapacity = 192
    };
    enum RecordKind
    {
        kFloat = 0,
        kVector = 1,
        kMatrix = 2
    };

    // One reference.
    static MaterialPropertyBlock* Create();
    void Retain();
    // Deletes the block with the last reference.
    void Release();

    // False, and nothing changes, when the record does not fit.
    bool AddBytes(const void* record, int length);
    bool AddFloat(ShaderPropertyName name, float value);
    bool AddVector(ShaderPropertyName name, const float value[4]);
    bool AddColor(ShaderPropertyName name, float r, float g, float b, float a);
    bool AddMatrix(ShaderPropertyName name, const Matrix4x4f& matrix);
    void Clear() { m_Used = 0; }

    int GetUsed() const { return m_Used; }
    const uint8_t* GetData() const { return m_Data; }

private:
    MaterialPropertyBlock() {}
    ~MaterialPropertyBlock() {}

    alignas(4) uint8_t m_Data[kCapacity];
    int m_Used = 0;
    std::recursive_mutex m_Mutex;
    int m_RefCount = 1;
};

// Writes the block's records into the material's runtime sheet (built first when absent); they
// stay there after the draw.
void ApplyMaterialPropertyBlock(const MaterialPropertyBlock& block, Material& material);
// The same for the first used bytes of a block's data kept elsewhere.
void ApplyMaterialPropertyRecords(const uint8_t* data, int used, Material& material);

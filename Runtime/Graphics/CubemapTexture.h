// Cubemap: six square power-of-two faces in one Texture2D buffer (m_ImageCount 6, in the device's
// face order), uploaded as one cube texture. It adds no fields: it stores and reads as a
// Texture2D (type name included; tools go by class ID). Failures log one line (source
// "Runtime/Graphics/CubemapTexture").
//
// Threads: as Texture2D.
#pragma once

#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
    ORVIK_DECLARE_OBJECT(Cubemap, Texture2D)

public:
    Cubemap(BaseAllocator* allocator, ObjectCreationMode mode);

    int GetDimension() const override { return kTexDimCube; }
    // Square power-of-two faces only; the texture keeps its pixels when refused.
    bool AllocateImage(int width, int height, TextureFormat format, bool hasMipMap);
    // Whatever the count asked for, a cube map has six faces.
    bool AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int imageCount) override;
    // Nothing without cube-map support; the pixels stay in memory whatever m_IsReadable says.
    void UploadToDevice(bool reupload) override;

protected:
    ~Cubemap() override = default;
};

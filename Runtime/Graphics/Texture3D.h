// Texture3D: a stack of equally sized power-of-two slices in one Texture2D buffer (m_ImageCount is
// the depth), uploaded as one 3D texture. It adds no fields: it stores and reads as a Texture2D.
// Failures log one line (source "Runtime/Graphics/Texture3D").
//
// Threads: as Texture2D.
#pragma once

#include "Runtime/Graphics/Texture2D.h"

class Texture3D : public Texture2D
{
    ORVIK_DECLARE_OBJECT(Texture3D, Texture2D)

public:
    Texture3D(BaseAllocator* allocator, ObjectCreationMode mode);

    int GetDimension() const override { return kTexDim3D; }
    // Width, height and depth must be powers of two; the texture keeps its pixels when refused.
    bool AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int depth) override;
    void UploadToDevice(bool reupload) override;

    int GetDepth() const { return GetImageCount(); }
    // Levels of the 3D chain sent to the device (the depth halves too).
    int CountGLMipmaps3D() const;

protected:
    ~Texture3D() override = default;
};

// ShaderTextureTestSupport: textures for texture-property tests without a device: a 2D texture
// of a given size, or one that reports another dimension (a stand-in for cube maps).
//
// Threads: main thread.
#pragma once

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"

#include <memory>

class DimensionProbeTexture : public Texture2D
{
public:
    typedef Texture2D Super;
    static constexpr int kClassID = 174;
    int GetInstanceClassID() const override { return kClassID; }
    DimensionProbeTexture(BaseAllocator* allocator, ObjectCreationMode mode) : Texture2D(allocator, mode) {}
    int GetDimension() const override { return m_Dimension; }

    int m_Dimension = 2;
};

struct DimensionProbeTextureDeleter
{
    void operator()(DimensionProbeTexture* texture) const { DestroyEngineObject(texture); }
};
using DimensionProbeTexturePtr = std::unique_ptr<DimensionProbeTexture, DimensionProbeTextureDeleter>;

inline DimensionProbeTexturePtr NewShaderTestTexture(int width, int height, int dimension = 2)
{
    RegisterTestClass<DimensionProbeTexture>("DimensionProbeTexture");
    DimensionProbeTexturePtr texture(static_cast<DimensionProbeTexture*>(
        CreateObjectFromClassId(DimensionProbeTexture::kClassID, 0, nullptr, kCreateObjectDefault)));
    texture->AllocateImage(width, height, kTexFormatRGBA32, false, 1);
    texture->m_Dimension = dimension;
    return texture;
}

// Fuzz target: meshes (compressed ones among them) and textures as serialized files hold them.
// The first byte picks the class (Mesh, Texture2D or Cubemap); the rest is the object's binary
// state, read as the loader reads it (transfer, consistency check, after-load). The seeds are
// written by the engine's own writer, so mutations reach the packed mesh channels and the image
// fields directly. Whatever the input, a texture's levels read back within its buffer (pixels,
// scaled and padded extraction, which decode the compressed formats), a mesh keeps a consistent
// shape, and writing the object, reading that into a fresh one and writing again gives the same
// bytes (a compressed mesh, packed again on each write, keeps its shape); memory stays bounded
// (libFuzzer's -rss_limit_mb).
//
// Single-threaded, like its callers (libFuzzer and the corpus replay); no graphics device.
#include "tests/fuzz/FuzzEngineSetUp.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
const int kClasses[] = {kClassIDMesh, kClassIDTexture2D, kClassIDCubemap};

// A compressed mesh is packed again from its live data on every write, so its packed values may
// move by a step between writes (quantized twice); its shape may not.
void CheckWriteReadWrite(Object& object)
{
    std::vector<uint8_t> first;
    WriteObjectToBuffer(object, first);
    Object* copy = CreateObjectFromClassId(object.GetInstanceClassID(), 0, nullptr, kCreateObjectDefault);
    ReadObjectFromBuffer(*copy, first);
    std::vector<uint8_t> second;
    WriteObjectToBuffer(*copy, second);
    const Mesh* mesh = object.GetInstanceClassID() == kClassIDMesh ? static_cast<const Mesh*>(&object) : nullptr;
    if (mesh && mesh->m_MeshCompression != 0)
    {
        const Mesh& reread = static_cast<const Mesh&>(*copy);
        if (first.size() != second.size() || reread.GetVertexCount() != mesh->GetVertexCount() ||
            reread.m_IndexBuffer != mesh->m_IndexBuffer || reread.m_Skin.size() != mesh->m_Skin.size())
            std::abort();
    }
    else if (first != second)
        std::abort();
    DestroyEngineObject(copy);
}

void ReadTexture(Texture2D& texture)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    if (width < 0 || height < 0 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        std::abort(); // the read keeps no shape outside the texture limit
    if (texture.GetRawImageData() == nullptr)
        return;
    const int levels = texture.HasMipMap() ? CalculateMipMapCount(width, height, 1) : 1;
    for (int image = 0; image < texture.GetImageCount(); ++image)
    {
        for (int level = 0; level < levels; ++level)
        {
            const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
            // The top row, whole: its blocks are the last of the level.
            std::vector<ColorRGBAf> row(static_cast<size_t>(levelWidth));
            texture.GetPixels(0, levelHeight - 1, levelWidth, 1, level, row.data(), image);
        }
        Image scaled(16, 16, kTexFormatRGBA32);
        texture.ExtractImage(scaled, image, true);
        Image padded(std::min(width, 64) + 3, std::min(height, 64) + 3, kTexFormatRGBA32);
        texture.ExtractImage(padded, image, false);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    SetUpFuzzEngineOnce();
    const int classID = kClasses[data[0] % 3];
    Object* object = CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
    ReadObjectFromBuffer(*object, std::vector<uint8_t>(data + 1, data + size));
    object->CheckConsistency();
    object->AfterLoad(kAfterLoadFromFile);
    if (classID == kClassIDMesh)
    {
        const Mesh& mesh = static_cast<Mesh&>(*object);
        if (mesh.GetVertexCount() > Mesh::kMaxVertexCount && mesh.m_MeshCompression != 0)
            std::abort(); // a packed vertex channel past the vertex limit was unpacked
    }
    else
        ReadTexture(static_cast<Texture2D&>(*object));
    CheckWriteReadWrite(*object);
    DestroyEngineObject(object);
    return 0;
}

// TexturePacking: the packer tree, the atlas growth and the two ways of filling the atlas.
#include "Runtime/Graphics/TexturePacking.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/PowerOfTwo.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Packs many textures into one atlas and reports where each one landed. PackTextures removes
// duplicates, PackAtlasImages chooses format and size and retries PackerInsert until everything
// fits, and then one of the two fill functions writes the pixels. The entries carry the state
// between these steps: their size may shrink from try to try, and their node gives the final
// position. Filling has to happen while the packer tree is alive, because the entries point into
// it.
struct PackedTexture
{
    Texture2D* m_Texture;
    // The size in the atlas, which starts as the texture's data size. Wherever it is reduced the
    // atlas becomes ARGB32, so FillCompressed sees only unscaled entries.
    int m_Width, m_Height;
    // Owned by the PackerTree and deleted by its Clear; read it only after a round that placed
    // every entry.
    TexturePackerNode* m_Node = nullptr;
    // Needed because the entries are sorted by area, while the rects are returned in input order.
    int m_Index; // in the distinct list
};

// Owns the nodes through a flat list, so clearing it doesn't have to walk the tree.
struct PackerTree
{
    std::vector<TexturePackerNode*> m_Pool;
    ~PackerTree() { Clear(); }
    void Clear()
    {
        for (TexturePackerNode* node : m_Pool)
            delete node;
        m_Pool.clear();
    }
};

// For example 3000 becomes 2048, while 2048 stays as it is.
int RoundDownToPowerOfTwo(int value)
{
    const int next = NextPowerOfTwo(value);
    return next == value ? value : next / 2;
}

int RoundUpTo4(int value)
{
    return (value + 3) & ~3;
}

// Writes only the base level; PackTextures rebuilds the mip levels afterwards. The clear comes
// first so that padding and unused areas hold zeros.
void FillUncompressed(Texture2D& atlas, const std::vector<PackedTexture>& packed)
{
    ImageReference atlasImage = atlas.GetImageReference();
    ClearImage(atlasImage, ColorRGBA32(0, 0, 0, 0), 3);
    for (const PackedTexture& entry : packed)
    {
        const ImageReference target = ClipImage(atlasImage, static_cast<int>(entry.m_Node->m_Rect.x),
                                                static_cast<int>(entry.m_Node->m_Rect.y), entry.m_Width, entry.m_Height);
        ImageReference source;
        if (entry.m_Texture->GetImageReference(source, 0, 0))
        {
            // The source may be larger than its packed rectangle, so this blit also scales.
            ImageReference::BlitImage(target, source, kImageBlitBilinear);
            continue;
        }
        // Compressed: decoded at the packed size first.
        Image decoded(entry.m_Width, entry.m_Height, kTexFormatRGBA32);
        if (entry.m_Texture->ExtractImage(decoded, 0, true))
            ImageReference::BlitImage(target, decoded, kImageBlitConvert);
    }
}

// Copies blocks level by level without decoding them. The atlas is DXT5 as soon as one source is,
// so the only conversion needed is DXT1 to DXT5.
void FillCompressed(Texture2D& atlas, TextureFormat format, const std::vector<PackedTexture>& packed)
{
    const int atlasLevels = atlas.CountMipmaps();
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    std::fill(atlas.GetRawImageData(), atlas.GetRawImageData() + atlas.GetCompleteImageSize(), 0);
    for (const PackedTexture& entry : packed)
    {
        Texture2D& texture = *entry.m_Texture;
        if (texture.GetRawImageData() == nullptr)
            continue;
        const TextureFormat sourceFormat = texture.GetTextureFormat();
        const uint8_t* source = texture.GetRawImageData();
        uint8_t* destinationLevel = atlas.GetRawImageData();
        int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
        int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
        int x = static_cast<int>(entry.m_Node->m_Rect.x), y = static_cast<int>(entry.m_Node->m_Rect.y);
        int nodeWidth = entry.m_Width, nodeHeight = entry.m_Height;
        const int levels = std::min(texture.CountMipmaps(), atlasLevels);
        for (int level = 0; level < levels; ++level)
        {
            // Block column plus block row times blocks per row: in a 64-wide DXT1 atlas, x 16 and
            // y 8 give 4 + 32 = 36 blocks, or 288 bytes.
            uint8_t* destination = destinationLevel + (x / 4 + (atlasWidth * (y / 4)) / 4) * blockBytes;
            if (sourceFormat == format)
                CopyCompressedBlocks(format, source, sourceWidth, sourceHeight, destination, atlasWidth, sourceHeight,
                                     false);
            else
                ConvertDXT1ToDXT5Blocks(source, sourceWidth, sourceHeight, destination, atlasWidth);
            // Source and atlas advance by their own level sizes, as their dimensions and block
            // sizes can differ.
            source += ComputeImageByteSize(sourceWidth, sourceHeight, sourceFormat);
            destinationLevel += ComputeImageByteSize(atlasWidth, atlasHeight, format);
            // Sides stop at 4 because a smaller level still occupies one whole block.
            sourceWidth = std::max(sourceWidth / 2, 4), sourceHeight = std::max(sourceHeight / 2, 4);
            atlasWidth = std::max(atlasWidth / 2, 4), atlasHeight = std::max(atlasHeight / 2, 4);
            x /= 2, y /= 2, nodeWidth /= 2, nodeHeight /= 2;
            // Blocks can't be placed off the 4-pixel grid: an entry at x 8 moves to 4 and then to
            // 2, where copying ends. Level 0 needs no test, since compressed atlases are packed
            // with align4.
            if (x % 4 != 0 || y % 4 != 0 || nodeWidth < 4 || nodeHeight < 4)
                break;
        }
    }
}

// The packer proper over the distinct textures; rects indexed like them.
bool PackAtlasImages(Texture2D& atlas, int maxSize, const std::vector<Texture2D*>& textures, std::vector<Rectf>& rects,
                     int padding)
{
    // Growth doubles sizes: a maximum between powers of two could be stepped over and never met.
    maxSize = RoundDownToPowerOfTwo(std::max(maxSize, 8));

    // Moves only upwards, from DXT1 to DXT5 to ARGB32. Any other source format or any scaling
    // forces ARGB32, since blocks can't be resized in place.
    TextureFormat kind = kTexFormatDXT1;
    bool anyMipMaps = false, allMipMaps = true;
    std::vector<PackedTexture> packed;
    for (size_t i = 0; i < textures.size(); ++i)
    {
        Texture2D& texture = *textures[i];
        PackedTexture entry{&texture, texture.GetDataWidth(), texture.GetDataHeight(), nullptr, static_cast<int>(i)};
        // Each side is halved on its own, so the aspect ratio may change: with a maximum of 1024,
        // 3000 x 500 becomes 750 x 500.
        while (entry.m_Width > maxSize && entry.m_Width > 4)
            entry.m_Width /= 2, kind = kTexFormatARGB32;
        while (entry.m_Height > maxSize && entry.m_Height > 4)
            entry.m_Height /= 2, kind = kTexFormatARGB32;
        const TextureFormat format = texture.GetTextureFormat();
        if (format != kTexFormatDXT1 && format != kTexFormatDXT5)
            kind = kTexFormatARGB32;
        else if (format == kTexFormatDXT5 && kind == kTexFormatDXT1)
            kind = kTexFormatDXT5;
        anyMipMaps = anyMipMaps || texture.HasMipMap();
        allMipMaps = allMipMaps && texture.HasMipMap();
        packed.push_back(entry);
    }
    // Block copying takes mip levels from the sources; if some have none, the chain must be
    // rebuilt from pixels instead.
    if (anyMipMaps && !allMipMaps)
        kind = kTexFormatARGB32;
    // Larger areas go first, while the free space is still in big pieces.
    std::sort(packed.begin(), packed.end(), [](const PackedTexture& a, const PackedTexture& b) {
        return a.m_Width * a.m_Height > b.m_Width * b.m_Height;
    });

    int64_t total = 0;
    for (const PackedTexture& entry : packed)
        total += static_cast<int64_t>(entry.m_Width) * entry.m_Height;
    // A starting guess close to a square: 20000 pixels have a root of 141, so the width is 256,
    // and 20000 / 256 = 78 gives a height of 128. The loop below grows it if needed.
    int atlasWidth = std::min(maxSize, NextPowerOfTwo(static_cast<int>(std::sqrt(static_cast<double>(total)))));
    int atlasHeight = std::min(maxSize, NextPowerOfTwo(static_cast<int>(total / atlasWidth)));

    PackerTree tree;
    int shrinkRounds = 0;
    for (;;)
    {
        // Each round starts from an empty tree, because sizes placed earlier don't carry over to a
        // changed atlas.
        tree.Clear();
        TexturePackerNode* root = new TexturePackerNode();
        tree.m_Pool.push_back(root);
        root->m_Rect = Rectf(0, 0, static_cast<float>(atlasWidth), static_cast<float>(atlasHeight));
        bool allPlaced = true;
        for (PackedTexture& entry : packed)
        {
            entry.m_Node = PackerInsert(root, entry.m_Width, entry.m_Height, padding, kind != kTexFormatARGB32, tree.m_Pool);
            if (entry.m_Node == nullptr)
            {
                allPlaced = false;
                break;
            }
        }
        if (allPlaced)
            break;
        // Grows the shorter side, and the height on a tie: 256 x 256, 256 x 512, 512 x 512. Once
        // one side is at the maximum only the other grows.
        if (atlasWidth < maxSize)
        {
            if (atlasHeight == maxSize || atlasWidth < atlasHeight)
                atlasWidth *= 2;
            else
                atlasHeight *= 2;
        }
        else if (atlasHeight < maxSize)
            atlasHeight *= 2;
        else
        {
            // The atlas is at its maximum, so the entries shrink to three quarters instead: 100 x
            // 60 becomes 75 x 45. Those with a side of 4 or less keep their size.
            for (PackedTexture& entry : packed)
                if (entry.m_Width > 4 && entry.m_Height > 4)
                    entry.m_Width = (entry.m_Width * 3) >> 2, entry.m_Height = (entry.m_Height * 3) / 4;
            kind = kTexFormatARGB32;
            // Entries that can't shrink any further would otherwise keep the loop running forever.
            // The atlas has not been touched yet at this point.
            if (++shrinkRounds >= 100)
                return false;
        }
    }

    rects.assign(textures.size(), Rectf());
    for (const PackedTexture& entry : packed)
    {
        const Rectf& node = entry.m_Node->m_Rect;
        // Rects are fractions of the atlas and use the entry's size, not the node's, which leaves
        // padding out: a 32-wide entry at 64 in a 256-wide atlas gets x 0.25 and width 0.125.
        const float x = node.x / atlasWidth, y = node.y / atlasHeight;
        rects[entry.m_Index] =
            Rectf(x, y, (node.x + entry.m_Width) / atlasWidth - x, (node.y + entry.m_Height) / atlasHeight - y);
    }

    if (!atlas.AllocateImage(atlasWidth, atlasHeight, kind, anyMipMaps, 1))
        return false;
    if (kind == kTexFormatARGB32)
    {
        if (atlas.GetImageReference().GetData() == nullptr)
            return false;
        FillUncompressed(atlas, packed);
    }
    else
        FillCompressed(atlas, kind, packed);
    return true;
}
} // namespace

// Finds room by walking a binary tree whose leaves are free or used rectangles. A node with
// children passes the request to the first and then the second; a free leaf that is too large is
// split and the search goes on in its first child. Returns null when nothing fits. New nodes go
// into pool, which has to outlive the returned pointer.
TexturePackerNode* PackerInsert(TexturePackerNode* node, int width, int height, int padding, bool align4,
                                std::vector<TexturePackerNode*>& pool)
{
    if (node->m_Children[0] != nullptr)
    {
        TexturePackerNode* placed = PackerInsert(node->m_Children[0], width, height, padding, align4, pool);
        return placed != nullptr ? placed : PackerInsert(node->m_Children[1], width, height, padding, align4, pool);
    }
    const Rectf rect = node->m_Rect;
    // Padding isn't part of this test, so a 256-wide texture still fits a 256-wide atlas.
    if (node->m_Used || width > rect.width || height > rect.height)
        return nullptr;
    const float dw = rect.width - width, dh = rect.height - height;
    // What is left over is too thin to be worth splitting, so the leaf is taken whole.
    if ((dw <= 2 * padding && dh <= 2 * padding) || (align4 && dw < 4 && dh < 4))
    {
        node->m_Used = true;
        return node;
    }
    node->m_Children[0] = new TexturePackerNode();
    pool.push_back(node->m_Children[0]);
    node->m_Children[1] = new TexturePackerNode();
    pool.push_back(node->m_Children[1]);
    // Cuts along the axis with more space left, keeping the larger remainder in one piece. Placing
    // 64 x 32 in 256 x 256 without padding first cuts off a 256 x 32 strip, then 64 x 32 from
    // that.
    if (dw > dh)
    {
        // Rounding moves the second child to a block boundary: a width of 30 without padding puts
        // it at 32.
        const int split = align4 ? RoundUpTo4(width + padding) : width + padding;
        node->m_Children[0]->m_Rect = Rectf(rect.x, rect.y, static_cast<float>(width + padding), rect.height);
        node->m_Children[1]->m_Rect = Rectf(rect.x + split, rect.y, rect.width - split, rect.height);
    }
    else
    {
        const int split = align4 ? RoundUpTo4(height + padding) : height + padding;
        node->m_Children[0]->m_Rect = Rectf(rect.x, rect.y, rect.width, static_cast<float>(height + padding));
        node->m_Children[1]->m_Rect = Rectf(rect.x, rect.y + split, rect.width, rect.height - split);
    }
    return PackerInsert(node->m_Children[0], width, height, padding, align4, pool);
}

// outRects must have room for count entries. Null textures get a default Rectf and repeated ones
// share a rectangle; on failure all of them are left at the default.
bool PackTextures(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures, Rectf* outRects,
                  int padding, bool makeNoLongerReadable)
{
    int maxSize = maxAtlasSize;
    if (IsGfxDevice())
        maxSize = std::min(maxSize, GetDeviceCaps().m_MaxTextureSize);

    std::vector<Texture2D*> distinct;
    std::vector<int> entryToDistinct(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        outRects[i] = Rectf();
        if (textures[i] == nullptr)
            continue;
        auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
        // Taken before the push_back, which may invalidate found; for a new texture it equals the
        // index that the push_back will fill.
        entryToDistinct[i] = static_cast<int>(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        std::vector<Rectf> rects;
        if (!PackAtlasImages(atlas, maxSize, distinct, rects, padding))
            return false;
        for (int i = 0; i < count; ++i)
            if (entryToDistinct[i] >= 0)
                outRects[i] = rects[entryToDistinct[i]];
    }
    // FillCompressed has already copied mip levels, while FillUncompressed wrote only the base.
    if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
        atlas.RebuildMipMaps();
    // Both flags are set before AfterLoad, so that it runs with them in place.
    if (makeNoLongerReadable)
    {
        atlas.SetIsReadable(false);
        atlas.SetIsUnreloadable(false);
    }
    atlas.AfterLoad(kAfterLoadDefault);
    return true;
}

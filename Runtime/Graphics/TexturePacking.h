// TexturePacking: many textures into one atlas texture. The atlas is sized by area, grown in
// powers of two up to a maximum (textures shrink when even that is full), filled by a binary-tree
// rectangle packer, and written as ARGB32 (scaled blits) or, when every source is DXT and nothing
// shrank, as DXT1 or DXT5 by copying blocks.
//
// Threads: main thread.
#pragma once

#include "Runtime/Math/Rect.h"

#include <vector>

class Texture2D;

// One rectangle per entry (fractions of the atlas, origin bottom left); null entries get the zero
// rectangle, repeated textures are packed once. A maximum that is not a power of two counts as
// the power of two below it. False when the textures do not fit even after shrinking.
bool PackTextures(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures, Rectf* outRects,
                  int padding, bool makeNoLongerReadable);

// The packer's tree: a leaf is free or used; an inner node has two children.
struct TexturePackerNode
{
    Rectf m_Rect;
    TexturePackerNode* m_Children[2] = {nullptr, nullptr};
    bool m_Used = false;
};

// Places a w x h rectangle (plus padding) under node; the node it took, or null. align4 keeps
// splits on multiples of 4 (for compressed blocks). New nodes come from `pool`.
TexturePackerNode* PackerInsert(TexturePackerNode* node, int width, int height, int padding, bool align4,
                                std::vector<TexturePackerNode*>& pool);

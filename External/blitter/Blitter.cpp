// Blitter: every blit decodes source rows to 8-bit RGBA, samples them, and encodes into the
// destination; identical layouts in convert mode copy rows as they are.
#include "External/blitter/Blitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
// A mask taken apart once, so the pixel loops need not scan it again. The set bits must be
// contiguous: shift comes from the lowest one and width from their number, so 0xF800 gives shift
// 11 and width 5.
struct Channel
{
    uint32_t mask;
    int shift;
    int width; // bits; 0: the format lacks the channel
};

// A format unpacked for the per-pixel loops: red, green, blue, alpha; channels of up to 8 bits
// widen through a table made with the layout.
struct Layout
{
    int bytes;
    Channel channels[4];
    // Indexed by channel, then by the channel's value after shifting. Only the first 1 << width
    // entries are filled, and only for widths 1 to 8; the rest stay uninitialised and must not be
    // read.
    uint8_t widened[4][256];
    bool isRGBA; // bytes in memory are red, green, blue, alpha: rows decode and encode as copies
};

// Returns 0 for an empty mask; without the test against 0 the loop would never end.
int LowestBit(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Each pass clears the lowest set bit, so the passes number the set bits: 0x07E0 takes 6.
int BitCount(uint32_t mask)
{
    int count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

// These depths give 1 to 4 bytes a pixel, which is what the switches in DecodeRow and EncodeRow
// can handle.
bool IsMaskFormat(const BlitterFormat& format)
{
    return !format.isFloat && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
}

// Declared ahead because MakeLayout fills its tables with it.
uint8_t Widen(uint32_t value, int width);

// Expects a format that passed IsMaskFormat. The tables are built per blit, which costs at most
// 256 entries a channel and saves the replication loop on each pixel.
Layout MakeLayout(const BlitterFormat& format)
{
    Layout layout;
    layout.bytes = format.bits / 8;
    const uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask, format.alphaMask};
    layout.isRGBA = layout.bytes == 4 && masks[0] == 0xFFu && masks[1] == 0xFF00u && masks[2] == 0xFF0000u &&
                    masks[3] == 0xFF000000u;
    for (int c = 0; c < 4; ++c)
    {
        const Channel channel{masks[c], LowestBit(masks[c]), BitCount(masks[c])};
        layout.channels[c] = channel;
        // A wider channel would run past the 256 entries, so DecodeRowOf calls Widen for it
        // instead.
        if (channel.width > 0 && channel.width <= 8)
            for (uint32_t value = 0; value < (1u << channel.width); ++value)
                layout.widened[c][value] = Widen(value, channel.width);
    }
    return layout;
}

// Leaves isFloat out: BlitterBlit turns float surfaces away before Convert asks.
bool SameLayout(const BlitterFormat& a, const BlitterFormat& b)
{
    return a.bits == b.bits && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
           a.alphaMask == b.alphaMask;
}

// Pixels are little-endian; kBytes is known to each row loop, so these unroll.
template <int kBytes> inline uint32_t Load(const uint8_t* p)
{
    // The byte at the lowest address lands in the low bits: 0x42, 0xF8 loads as 0xF842.
    uint32_t v = 0;
    for (int i = 0; i < kBytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

template <int kBytes> inline void Store(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < kBytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The byte count is a run-time value here, for BlitterClear, which has one loop for all depths.
inline uint32_t Load(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

inline void Store(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The value must fit in width bits and width must be above 0, or s stays 0 and the loop never
// ends. The bits move to the top and then copy themselves downwards, doubling the filled part each
// pass: one set bit goes 0x80, 0xC0, 0xF0, 0xFF. Full scale thus reaches 255, as 31 in 5 bits
// gives 0xF8 | 0x07.
uint8_t Widen(uint32_t value, int width)
{
    if (width >= 8)
        return static_cast<uint8_t>(value >> (width - 8));
    uint32_t x = value << (8 - width);
    for (int s = width; s < 8; s *= 2)
        x |= x >> s;
    return static_cast<uint8_t>(x);
}

// Drops low bits without rounding, which undoes Widen exactly for channels of up to 8 bits.
inline uint32_t Narrow(uint8_t value, int width)
{
    if (width <= 8)
        return value >> (8 - width);
    // Wider than 8 bits: replicate downwards.
    uint32_t x = static_cast<uint32_t>(value) << (width - 8);
    // For 10 bits, 255 becomes 0x3FC and then 0x3FF, so full scale stays full scale.
    for (int s = 8; s < width; s *= 2)
        x |= x >> s;
    return x;
}

// Writes four bytes for each pixel whatever the format, so rgba must hold count * 4.
template <int kBytes> void DecodeRowOf(const Layout& layout, const uint8_t* from, int count, uint8_t* rgba)
{
    for (int x = 0; x < count; ++x, from += kBytes, rgba += 4)
    {
        const uint32_t v = Load<kBytes>(from);
        for (int c = 0; c < 4; ++c)
        {
            const Channel& ch = layout.channels[c];
            const uint32_t value = (v & ch.mask) >> ch.shift;
            rgba[c] = ch.width == 0 ? 255 : ch.width <= 8 ? layout.widened[c][value] : Widen(value, ch.width);
        }
    }
}

void DecodeRow(const Layout& layout, const uint8_t* from, int count, uint8_t* rgba)
{
    if (layout.isRGBA)
    {
        std::memcpy(rgba, from, static_cast<size_t>(count) * 4);
        return;
    }
    switch (layout.bytes)
    {
    case 1:
        DecodeRowOf<1>(layout, from, count, rgba);
        break;
    case 2:
        DecodeRowOf<2>(layout, from, count, rgba);
        break;
    case 3:
        DecodeRowOf<3>(layout, from, count, rgba);
        break;
    // Only 4 bytes are left here, as BlitterBlit lets no other depth through.
    default:
        DecodeRowOf<4>(layout, from, count, rgba);
        break;
    }
}

// Bits that belong to no channel come out as 0. Into 4-bit channels with alpha on top, 0x88, 0x44,
// 0x22, 0xFF packs to 0xF842.
inline uint32_t EncodePixel(const Layout& layout, const uint8_t* rgba)
{
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c)
    {
        const Channel& ch = layout.channels[c];
        if (ch.width != 0)
            v |= (Narrow(rgba[c], ch.width) << ch.shift) & ch.mask;
    }
    return v;
}

template <int kBytes> void EncodeRowOf(const Layout& layout, const uint8_t* rgba, int count, uint8_t* to)
{
    for (int x = 0; x < count; ++x, rgba += 4, to += kBytes)
        Store<kBytes>(to, EncodePixel(layout, rgba));
}

void EncodeRow(const Layout& layout, const uint8_t* rgba, int count, uint8_t* to)
{
    if (layout.isRGBA)
    {
        std::memcpy(to, rgba, static_cast<size_t>(count) * 4);
        return;
    }
    switch (layout.bytes)
    {
    case 1:
        EncodeRowOf<1>(layout, rgba, count, to);
        break;
    case 2:
        EncodeRowOf<2>(layout, rgba, count, to);
        break;
    case 3:
        EncodeRowOf<3>(layout, rgba, count, to);
        break;
    default:
        EncodeRowOf<4>(layout, rgba, count, to);
        break;
    }
}

// One sample position along an axis: two source indices and the weight of the second (0..65536).
struct Tap
{
    // Equals second in nearest mode and on the last source index; Scale then needs no second row.
    int first;
    int second;
    uint32_t weight;
};

// Works in 16.16 fixed point, and both sizes must be above 0. Taps come out in ascending order,
// which the row reuse in Scale profits from.
std::vector<Tap> MakeTaps(int sourceSize, int destinationSize, BlitterMode mode)
{
    std::vector<Tap> taps(destinationSize);
    // 64 bits, so that shifting it left by 16 below cannot overflow.
    const int64_t last = sourceSize - 1;
    if (mode == kBlitterNearest)
    {
        const int64_t step = (static_cast<int64_t>(sourceSize) << 16) / destinationSize;
        for (int i = 0; i < destinationSize; ++i)
        {
            // Half a step puts the sample at the destination pixel's centre. From 4 to 2 the step
            // is 2.0 and the samples fall at 1.0 and 3.0, so pixels 1 and 3 are taken.
            const int index = static_cast<int>(std::min(last, (step * i + step / 2) >> 16));
            taps[i] = Tap{index, index, 0};
        }
        return taps;
    }
    int64_t step;
    int64_t position;
    if (destinationSize < sourceSize)
    {
        // From 4 to 2 the step is 2.0 and the first position 0.5, an even mix of pixels 0 and 1;
        // the next is 2.5, mixing 2 and 3.
        step = (static_cast<int64_t>(sourceSize) << 16) / destinationSize;
        position = step / 2 - 0x8000;
    }
    else
    {
        // The max avoids dividing by zero for a single destination pixel. From 2 to 4 the step is
        // 65536 / 3 = 21845, so the last position is 65535, just short of pixel 1, and rounding in
        // Scale makes up the difference.
        step = (last << 16) / std::max(destinationSize - 1, 1);
        position = 0;
    }
    for (int i = 0; i < destinationSize; ++i, position += step)
    {
        const int64_t clamped = std::max<int64_t>(position, 0);
        const int64_t index = std::min(last, clamped >> 16);
        // On the last index there is no neighbour: second stays on it and the weight is 0, so no
        // read passes the row's end.
        taps[i] = Tap{static_cast<int>(index), static_cast<int>(std::min(last, index + 1)),
                      index == last ? 0u : static_cast<uint32_t>(clamped & 0xFFFF)};
    }
    return taps;
}

bool IsUsable(const BlitterSurface& surface)
{
    return surface.data != nullptr && surface.width > 0 && surface.height > 0 && surface.format.bits != 0;
}

// The product is taken in ptrdiff_t so that a tall surface does not overflow int. Padding at the
// end of a row is covered by rowBytes.
uint8_t* RowOf(const BlitterSurface& surface, int y)
{
    return static_cast<uint8_t*>(surface.data) + static_cast<ptrdiff_t>(y) * surface.rowBytes;
}

// Both rectangles start at row 0, column 0; destination pixels beyond the overlap keep their
// values.
BlitterResult Convert(const BlitterSurface& destination, const BlitterSurface& source)
{
    const int width = std::min(destination.width, source.width);
    const int height = std::min(destination.height, source.height);
    if (SameLayout(destination.format, source.format))
    {
        const size_t bytes = static_cast<size_t>(width) * (source.format.bits / 8);
        // memmove permits the two rows to overlap in memory. Bits outside the masks travel along
        // here, whereas the converting path writes them as 0.
        for (int y = 0; y < height; ++y)
            std::memmove(RowOf(destination, y), RowOf(source, y), bytes);
        return kBlitterDone;
    }
    const Layout from = MakeLayout(source.format);
    const Layout to = MakeLayout(destination.format);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        DecodeRow(from, RowOf(source, y), width, rgba.data());
        EncodeRow(to, rgba.data(), width, RowOf(destination, y));
    }
    return kBlitterDone;
}

BlitterResult Scale(const BlitterSurface& destination, const BlitterSurface& source, BlitterMode mode)
{
    const Layout from = MakeLayout(source.format);
    const Layout to = MakeLayout(destination.format);
    // The column taps are the same for each row, so they are worked out once.
    const std::vector<Tap> columns = MakeTaps(source.width, destination.width, mode);
    const std::vector<Tap> rows = MakeTaps(source.height, destination.height, mode);
    const size_t sourceRow = static_cast<size_t>(source.width) * 4;
    // The two source rows of the previous destination row stay decoded: scaling up reuses them.
    std::vector<uint8_t> topRow(sourceRow), bottomRow(sourceRow);
    // No tap has index -1, so the first destination row always decodes.
    int topIndex = -1;
    int bottomIndex = -1;
    std::vector<uint8_t> out(static_cast<size_t>(destination.width) * 4);
    const bool sameWidth = mode == kBlitterBilinear && source.width == destination.width;
    for (int y = 0; y < destination.height; ++y)
    {
        const Tap& row = rows[y];
        // The top row must be settled before the bottom one, because the swap changes what both
        // buffers hold. Going from rows 0 and 1 to rows 1 and 2, the swap moves row 1 to the top,
        // and only row 2 is decoded.
        if (topIndex != row.first)
        {
            if (bottomIndex == row.first)
            {
                topRow.swap(bottomRow);
                std::swap(topIndex, bottomIndex);
            }
            else
            {
                DecodeRow(from, RowOf(source, row.first), source.width, topRow.data());
                topIndex = row.first;
            }
        }
        // When both indices agree the bottom pointer aliases the top row, so nothing is decoded
        // and the cached bottom row survives.
        if (bottomIndex != row.second && row.second != row.first)
        {
            DecodeRow(from, RowOf(source, row.second), source.width, bottomRow.data());
            bottomIndex = row.second;
        }
        const uint8_t* top = topRow.data();
        const uint8_t* bottom = row.second == row.first ? top : bottomRow.data();
        const uint64_t wy = row.weight;
        if (sameWidth)
        {
            // Every column tap is its own column with weight 0: only the rows mix, by the same
            // sums as below.
            for (size_t i = 0; i < sourceRow; ++i)
                out[i] = static_cast<uint8_t>(
                    ((top[i] * uint64_t(65536)) * (65536 - wy) + (bottom[i] * uint64_t(65536)) * wy + (1ull << 31)) >>
                    32);
            EncodeRow(to, out.data(), destination.width, RowOf(destination, y));
            continue;
        }
        for (int x = 0; x < destination.width; ++x)
        {
            const Tap& column = columns[x];
            const uint8_t* p00 = top + column.first * 4;
            const uint8_t* p10 = top + column.second * 4;
            const uint8_t* p01 = bottom + column.first * 4;
            const uint8_t* p11 = bottom + column.second * 4;
            const uint64_t wx = column.weight;
            for (int c = 0; c < 4; ++c)
            {
                // Each pair of weights sums to 65536, so this is the mixed value times 65536. The
                // operands are 64 bits because the second weighting brings the total to 255 *
                // 2^32.
                const uint64_t upper = p00[c] * (65536 - wx) + p10[c] * wx;
                const uint64_t lower = p01[c] * (65536 - wx) + p11[c] * wx;
                // Two weightings leave 32 fraction bits, and 1 << 31 is one half: an even mix of
                // 200 and 255 is 227.5 and becomes 228. Nearest taps have weight 0 and return the
                // first pixel unchanged.
                out[x * 4 + c] = static_cast<uint8_t>((upper * (65536 - wy) + lower * wy + (1ull << 31)) >> 32);
            }
        }
        EncodeRow(to, out.data(), destination.width, RowOf(destination, y));
    }
    return kBlitterDone;
}
} // namespace

BlitterResult BlitterBlit(const BlitterSurface& destination, const BlitterSurface& source, BlitterMode mode)
{
    if (!IsUsable(destination) || !IsUsable(source))
        return kBlitterNothing;
    // Must precede the depth check, which also rejects float formats but would report
    // kBlitterNothing.
    if (destination.format.isFloat || source.format.isFloat)
        return kBlitterFloatUnsupported;
    if (!IsMaskFormat(destination.format) || !IsMaskFormat(source.format))
        return kBlitterNothing;
    // Equal sizes would sample each pixel onto itself, so no mode needs Scale for them.
    if (mode == kBlitterConvert || (destination.width == source.width && destination.height == source.height))
        return Convert(destination, source);
    if (mode != kBlitterNearest && mode != kBlitterBilinear)
        return kBlitterNothing;
    return Scale(destination, source, mode);
}

// Reads each pixel, keeps the bits of unselected channels and of no channel, and ORs in the packed
// colour. Row padding is not touched.
BlitterResult BlitterClear(const BlitterSurface& surface, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                           unsigned channels)
{
    if (!IsUsable(surface))
        return kBlitterNothing;
    if (surface.format.isFloat)
        return kBlitterFloatUnsupported;
    if (!IsMaskFormat(surface.format))
        return kBlitterNothing;
    const Layout layout = MakeLayout(surface.format);
    uint32_t keep = 0xFFFFFFFFu;
    if (channels & 1u)
        keep &= ~(surface.format.redMask | surface.format.greenMask | surface.format.blueMask);
    if (channels & 2u)
        keep &= ~surface.format.alphaMask;
    const uint8_t rgba[4] = {red, green, blue, alpha};
    // Unselected channels are stripped from the colour, or the OR would mix them with the kept
    // bits. With channels 0 the value is 0 and pixels are rewritten as they were.
    const uint32_t value = EncodePixel(layout, rgba) & ~keep;
    for (int y = 0; y < surface.height; ++y)
    {
        uint8_t* p = RowOf(surface, y);
        for (int x = 0; x < surface.width; ++x, p += layout.bytes)
            Store(p, layout.bytes, (Load(p, layout.bytes) & keep) | value);
    }
    return kBlitterDone;
}

// Moves whole pixels without decoding them, so float surfaces work too, at 16 bytes a pixel.
BlitterResult BlitterFlipY(const BlitterSurface& surface)
{
    if (!IsUsable(surface))
        return kBlitterNothing;
    const size_t bytes = static_cast<size_t>(surface.width) * (surface.format.isFloat ? 16 : surface.format.bits / 8);
    std::vector<uint8_t> scratch(bytes);
    // An odd height leaves the middle row alone: of 3 rows, 0 and 2 change places. Padding bytes
    // stay with their position.
    for (int top = 0, bottom = surface.height - 1; top < bottom; ++top, --bottom)
    {
        std::memcpy(scratch.data(), RowOf(surface, top), bytes);
        std::memcpy(RowOf(surface, top), RowOf(surface, bottom), bytes);
        std::memcpy(RowOf(surface, bottom), scratch.data(), bytes);
    }
    return kBlitterDone;
}

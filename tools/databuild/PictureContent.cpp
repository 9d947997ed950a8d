// PictureContent: a small software canvas (straight alpha, "over" blending) and its steps.
#include "tools/databuild/PictureContent.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Image.h"
#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/TextureContent.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using json = nlohmann::ordered_json;

// Ordered dithering ahead of RGB565, which keeps 5 or 6 bits a channel: a gradient across a
// full-screen picture would otherwise fall into visible bands. Each channel moves by less than
// half of its step, by a 4 x 4 threshold pattern, so the rounding that follows averages to the
// drawn colour; colours RGB565 holds exactly stay as they are.
void DitherTo565(Image& picture)
{
    // Holds each value 0 to 15 once, so the thresholds spread evenly over a block of 16 texels.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int levels[3] = {31, 63, 31};
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        uint8_t* row = picture.GetRowPtr(y);
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            // Runs from -0.469 to +0.469 and averages zero over the block, so the pattern does not
            // brighten or darken the picture.
            const float threshold = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
            for (int c = 0; c < 3; ++c)
            {
                // The channel in units of its own 5 or 6 bit step. A scaled value of 12.25 rounds
                // to 13 in 4 texels of 16 and to 12 in the others, which averages to 12.25 again.
                const float scaled = float(row[x * 4 + c]) * float(levels[c]) / 255.0f;
                const float nearest = std::round(scaled);
                // Exact levels stay exact; others round after the threshold moves them.
                const float level = std::fabs(scaled - nearest) < 1e-3f ? nearest
                                                                      : std::round(scaled + threshold);
                const float clamped = std::min(std::max(level, 0.0f), float(levels[c]));
                // The chosen level goes back to 8 bits, since the picture stays RGBA32 until it is
                // converted: level 12 of 31 is stored as 99. Alpha is left alone.
                row[x * 4 + c] = uint8_t(std::lround(clamped * 255.0f / float(levels[c])));
            }
        }
    }
}

// Rounds every channel to the nearest of the 16 levels ARGB4444 keeps (multiples of 17), which
// the conversion's truncation then keeps exactly.
void RoundTo4444(Image& picture)
{
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        uint8_t* row = picture.GetRowPtr(y);
        // Integer division picks the nearest multiple: 100 becomes 108 / 17 = 6, stored as 102,
        // and 255 stays 255. The loop covers alpha as well as colour.
        for (int i = 0; i < picture.GetWidth() * 4; ++i)
            row[i] = uint8_t((row[i] + 8) / 17 * 17);
    }
}

namespace picture_detail
{
// Text needs these files on the machine that runs the build. A face is opened at the first text
// step that uses it, so a picture without text does not need them.
const char* const kSansFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kBoldFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
// The canvas keeps four floats a texel, so a picture of the largest size takes 256 MiB while it is
// drawn.
constexpr int kMaxSide = 4096;
// Makes 16 samples a texel, so the edge of a shape has coverage in steps of 1/16. The cost of each
// shape grows with the square of this number.
constexpr int kSamples = 4; // per axis
constexpr size_t kMaxSteps = 4096;
// Counted in bytes of UTF-8, not in characters.
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxCells = 4096;

// Channels run from 0 to 1 and are not multiplied by alpha. The default is transparent black.
struct Color
{
    float r = 0, g = 0, b = 0, a = 0;
};

// x and y are the top left corner, with y growing downwards; TextureFromDrawn turns the rows over
// at the end.
struct Box
{
    float x = 0, y = 0, w = 0, h = 0;
};

// Leaves t unclamped, so callers keep it between 0 and 1. Alpha is mixed like the colours.
Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Holds the picture as floats so that many blended steps do not pile up 8-bit rounding. Two things
// steer where a step lands: the origin, which shifts frame coordinates to canvas ones, and the
// clip rectangle, which both texel writers, Blend and Set, check. Shape and Fill take frame
// coordinates, while Blend and Set take canvas ones. ToBytes comes last and rounds once.
class Canvas
{
public:
    Canvas(int width, int height) : m_Width(width), m_Height(height), m_Texels(size_t(width) * height * 4, 0.0f)
    {
        // Until SetFrame is called the frame is the whole canvas, with its origin at the top left
        // corner.
        m_ClipX0 = 0;
        m_ClipY0 = 0;
        m_ClipX1 = width;
        m_ClipY1 = height;
    }

    // Steps draw at (ox, oy) and only inside the clip rectangle.
    void SetFrame(int x0, int y0, int x1, int y1)
    {
        // The clip is cut to the canvas but the origin is not, so a frame that begins outside
        // keeps its drawing in place instead of sliding inwards.
        m_ClipX0 = std::max(0, x0);
        m_ClipY0 = std::max(0, y0);
        m_ClipX1 = std::min(m_Width, x1);
        m_ClipY1 = std::min(m_Height, y1);
        m_OriginX = float(x0);
        m_OriginY = float(y0);
    }

    // Takes canvas coordinates. Coverage scales the colour's alpha, so a texel half covered by an
    // opaque shape is treated like one fully covered at half alpha.
    void Blend(int x, int y, const Color& c, float coverage)
    {
        if (x < m_ClipX0 || y < m_ClipY0 || x >= m_ClipX1 || y >= m_ClipY1 || coverage <= 0.0f)
            return;
        float* d = &m_Texels[(size_t(y) * m_Width + x) * 4];
        const float sa = c.a * std::min(coverage, 1.0f);
        // What still shows of the texel below. The weighted colours are divided by the total alpha
        // to stay unmultiplied: white at half coverage over an empty texel stores white with alpha
        // 0.5, not grey.
        const float da = d[3] * (1.0f - sa);
        const float oa = sa + da;
        // Nothing drawn over nothing would divide zero by zero.
        if (oa <= 0.0f)
        {
            d[0] = d[1] = d[2] = d[3] = 0.0f;
            return;
        }
        d[0] = (c.r * sa + d[0] * da) / oa;
        d[1] = (c.g * sa + d[1] * da) / oa;
        d[2] = (c.b * sa + d[2] * da) / oa;
        d[3] = oa;
    }

    // Replaces alpha too, so a fill can make a texel transparent again, which Blend cannot.
    void Set(int x, int y, const Color& c)
    {
        if (x < m_ClipX0 || y < m_ClipY0 || x >= m_ClipX1 || y >= m_ClipY1)
            return;
        float* d = &m_Texels[(size_t(y) * m_Width + x) * 4];
        d[0] = c.r;
        d[1] = c.g;
        d[2] = c.b;
        d[3] = c.a;
    }

    // A shape given by an inside test in frame coordinates, over its bounds; colorAt gives the
    // colour at a texel centre (frame coordinates).
    void Shape(const Box& bounds, const std::function<bool(float, float)>& inside,
               const std::function<Color(float, float)>& colorAt)
    {
        // Rounded outwards so that texels the shape only touches are visited too. The bounds must
        // enclose the shape, because whatever lies beyond them is not sampled.
        const int x0 = std::max(m_ClipX0, int(std::floor(bounds.x + m_OriginX)));
        const int y0 = std::max(m_ClipY0, int(std::floor(bounds.y + m_OriginY)));
        const int x1 = std::min(m_ClipX1, int(std::ceil(bounds.x + bounds.w + m_OriginX)));
        const int y1 = std::min(m_ClipY1, int(std::ceil(bounds.y + bounds.h + m_OriginY)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                    {
                        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the texel on each axis.
                        // Subtracting the origin turns the canvas texel back into the frame
                        // coordinates the test expects.
                        const float px = float(x) - m_OriginX + (float(sx) + 0.5f) / kSamples;
                        const float py = float(y) - m_OriginY + (float(sy) + 0.5f) / kSamples;
                        hits += inside(px, py) ? 1 : 0;
                    }
                // The colour is read once, at the texel's centre, and the samples decide only how
                // strongly it is blended: 4 hits of 16 blend it at a quarter.
                if (hits > 0)
                    Blend(x, y, colorAt(float(x) - m_OriginX + 0.5f, float(y) - m_OriginY + 0.5f),
                          float(hits) / (kSamples * kSamples));
            }
    }

    // Frame-relative texel rectangle, replaced (no blending).
    void Fill(const std::function<Color(float, float)>& colorAt)
    {
        // Covers the clip rectangle, so in an atlas a fill stays inside its cell.
        for (int y = m_ClipY0; y < m_ClipY1; ++y)
            for (int x = m_ClipX0; x < m_ClipX1; ++x)
                Set(x, y, colorAt(float(x) - m_OriginX + 0.5f, float(y) - m_OriginY + 0.5f));
    }

    // Four bytes a texel, with the top row first.
    void ToBytes(DrawnPicture& picture) const
    {
        picture.m_Width = m_Width;
        picture.m_Height = m_Height;
        picture.m_Texels.resize(m_Texels.size());
        for (size_t i = 0; i < m_Texels.size(); ++i)
        {
            // A texel without alpha keeps no colour: transparent is transparent black.
            const size_t texel = i / 4 * 4;
            const float value = m_Texels[texel + 3] <= 0.0f ? 0.0f : m_Texels[i];
            picture.m_Texels[i] = uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }

    // For DrawText, which places glyph bitmaps through Blend and so must add the origin itself.
    float OriginX() const { return m_OriginX; }
    float OriginY() const { return m_OriginY; }

private:
    int m_Width, m_Height;
    std::vector<float> m_Texels;
    int m_ClipX0, m_ClipY0, m_ClipX1, m_ClipY1;
    float m_OriginX = 0.0f, m_OriginY = 0.0f;
};

// Fractions are allowed, and alpha uses the same 0 to 255 scale. The output is written only after
// all four channels have passed, and no message is set.
bool ReadColor(const json& value, Color& out)
{
    if (!value.is_array() || value.size() != 4)
        return false;
    float channels[4];
    for (size_t i = 0; i < 4; ++i)
    {
        if (!value[i].is_number() || !(value[i].get<double>() >= 0.0) || value[i].get<double>() > 255.0)
            return false;
        channels[i] = float(value[i].get<double>() / 255.0);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The limit of 1e5 keeps coordinates small enough to be converted to int later. On failure some of
// the output may already be written, so a caller must not use it then.
bool ReadNumbers(const json& value, size_t count, float* out)
{
    if (!value.is_array() || value.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>()) || std::fabs(value[i].get<double>()) > 1e5)
            return false;
        out[i] = float(value[i].get<double>());
    }
    return true;
}

// Needs the key to be present. A width or height of zero passes and simply draws nothing; negative
// sizes are refused.
bool ReadBox(const json& step, const char* key, Box& box)
{
    float v[4];
    if (!step.contains(key) || !ReadNumbers(step[key], 4, v) || v[2] < 0 || v[3] < 0)
        return false;
    box = {v[0], v[1], v[2], v[3]};
    return true;
}

// Rounded rectangle and ellipse inside tests.
bool InRoundedRect(const Box& b, float radius, float x, float y)
{
    // The right and bottom edges are left out, so two boxes that share an edge do not both claim a
    // sample lying on it.
    if (x < b.x || y < b.y || x >= b.x + b.w || y >= b.y + b.h)
        return false;
    // Capped at half the shorter side: a radius of 50 on a box of 100 by 40 acts as 20 and gives a
    // pill shape.
    const float r = std::min(radius, 0.5f * std::min(b.w, b.h));
    if (r <= 0.0f)
        return true;
    // The nearest point of the box shrunk by the radius. Away from the corners at least one of the
    // two differences is zero, so the circle test bites only in the corner squares.
    const float cx = std::clamp(x, b.x + r, b.x + b.w - r), cy = std::clamp(y, b.y + r, b.y + b.h - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool InEllipse(const Box& b, float x, float y)
{
    // Avoids dividing by zero, and makes an ellipse of no size contain nothing, which the ring in
    // DrawIcon relies on when its hole vanishes.
    if (b.w <= 0 || b.h <= 0)
        return false;
    // Scales both axes so that the ellipse becomes the unit circle.
    const float dx = (x - b.x - 0.5f * b.w) / (0.5f * b.w), dy = (y - b.y - 0.5f * b.h) / (0.5f * b.h);
    return dx * dx + dy * dy <= 1.0f;
}

// Counts how many edges a ray towards +x crosses; an odd count means inside. Where a self-crossing
// outline covers a place twice, that place counts as outside.
bool InPolygon(const std::vector<std::pair<float, float>>& points, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const auto& a = points[i];
        const auto& b = points[j];
        // One end above and the other not: this skips horizontal edges, whose division would be by
        // zero, and counts a corner shared by two edges once when the outline passes through it.
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            inside = !inside;
    }
    return inside;
}

Box PolygonBounds(const std::vector<std::pair<float, float>>& points)
{
    // The starting values lie far beyond the coordinates ReadNumbers lets through, so the first
    // point replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : points)
    {
        x0 = std::min(x0, p.first);
        y0 = std::min(y0, p.second);
        x1 = std::max(x1, p.first);
        y1 = std::max(y1, p.second);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawPolygon(Canvas& canvas, const std::vector<std::pair<float, float>>& points, const Color& color)
{
    // Fewer than three points enclose nothing.
    if (points.size() < 3)
        return;
    canvas.Shape(
        PolygonBounds(points), [&](float x, float y) { return InPolygon(points, x, y); },
        [&](float, float) { return color; });
}

void DrawLine(Canvas& canvas, float x0, float y0, float x1, float y1, float width, const Color& color)
{
    const float half = 0.5f * width;
    const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    // Widened by half the width on each side, enough for the round ends even when the line is
    // level or upright.
    const Box bounds{std::min(x0, x1) - half, std::min(y0, y1) - half, std::fabs(dx) + width, std::fabs(dy) + width};
    canvas.Shape(
        bounds,
        [&](float x, float y)
        {
            // The place along the line nearest to the sample, 0 at the start and 1 at the end. The
            // clamp makes the ends round, and a line of no length becomes a dot as wide as the
            // stroke.
            float t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            return ex * ex + ey * ey <= half * half;
        },
        [&](float, float) { return color; });
}

void DrawArrow(Canvas& canvas, float x0, float y0, float x1, float y1, float width, const Color& color)
{
    const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction to point in, so nothing is drawn.
    if (length <= 0.0f)
        return;
    const float ux = dx / length, uy = dy / length;
    // The head is 2.5 widths long but leaves at least 40% of a short arrow as shaft. Width 4 and
    // length 100 give a head of 10; length 10 gives 6.
    const float head = std::min(2.5f * width, 0.6f * length);
    const float bx = x1 - ux * head, by = y1 - uy * head;
    // The shaft runs half a texel into the head, so no seam shows where their softened edges meet.
    DrawLine(canvas, x0, y0, bx + ux * 0.5f, by + uy * 0.5f, width, color);
    const float side = 1.1f * head;
    // The tip, then the two base corners, each 1.1 head lengths to one side of the shaft: a head
    // of 10 is 22 across.
    DrawPolygon(canvas, {{x1, y1}, {bx - uy * side, by + ux * side}, {bx + uy * side, by - ux * side}}, color);
}

// A small set of pictograms, drawn in a square centred in the box.
// A head-and-shoulders portrait of an athlete in the box: bare shoulders as wide as the build, the
// vest in the colour of its hue, the neck, ears and face in the skin colour, the hair on top.
bool DrawPortrait(Canvas& canvas, const json& look, const Box& box, std::string& problem)
{
    // Anything but an object gives a build of 0, outside the accepted range, and so ends in the
    // message below.
    const float build = look.is_object() ? look.value("build", 1.0f) : 0.0f;
    if (!look.is_object() || !(build >= 0.8f && build <= 1.2f))
    {
        problem = "a portrait is {\"portrait\": {\"build\" (0.8 to 1.2), \"skin\", \"hair\" ([r, g, b], 0 to 1), "
                  "\"vestHue\"}, \"box\": [x, y, w, h]}";
        return false;
    }
    // These channels run from 0 to 1, unlike the 0 to 255 of a step's "color". A missing key takes
    // the fallback; a wrong one returns false, and the caller reports it.
    auto colour = [&](const char* key, Color fallback, Color& out)
    {
        if (!look.contains(key))
        {
            out = fallback;
            return true;
        }
        const json& value = look[key];
        float v[3];
        if (!ReadNumbers(value, 3, v) || std::min({v[0], v[1], v[2]}) < 0 || std::max({v[0], v[1], v[2]}) > 1)
            return false;
        out = {v[0], v[1], v[2], 1.0f};
        return true;
    };
    Color skin, hair;
    const json& hue = look.value("vestHue", json(0.0));
    if (!colour("skin", {0.85f, 0.64f, 0.5f, 1}, skin) || !colour("hair", {0.2f, 0.13f, 0.08f, 1}, hair) ||
        !hue.is_number())
    {
        problem = "a portrait's \"skin\" and \"hair\" are [r, g, b] from 0 to 1, its \"vestHue\" a number";
        return false;
    }
    // Uses the athlete content's own function, so one hue gives the same vest colour here as
    // there.
    const Vector3f vestRGB = athlete::VestColour(hue.get<float>());
    const Color vest{vestRGB.x, vestRGB.y, vestRGB.z, 1.0f};
    // The skin moved 30% towards black: a red of 0.85 becomes 0.595.
    const Color shade = Mix(skin, {0, 0, 0, 1}, 0.3f);
    const Color dark{0.08f, 0.07f, 0.07f, 1.0f};

    // The largest square that fits, centred in the box: a box of 200 by 100 leaves 50 free on each
    // side.
    const float s = std::min(box.w, box.h);
    const float ox = box.x + 0.5f * (box.w - s), oy = box.y + 0.5f * (box.h - s);
    // Positions and sizes below are fractions of that square, so the portrait scales with its box.
    auto B = [&](float u, float v, float w, float h) { return Box{ox + u * s, oy + v * s, w * s, h * s}; };
    auto rounded = [&](const Box& at, float radius, const Color& c)
    {
        canvas.Shape(
            at, [&](float x, float y) { return InRoundedRect(at, radius * s, x, y); }, [&](float, float) { return c; });
    };
    auto oval = [&](const Box& at, const Color& c)
    {
        canvas.Shape(
            at, [&](float x, float y) { return InEllipse(at, x, y); }, [&](float, float) { return c; });
    };

    // Half widths. The cap keeps broad shoulders inside the square: a build of 1.2 would give 0.48
    // and is held at 0.46.
    const float shoulders = std::min(0.46f, 0.4f * build), trunk = 0.27f * build;
    // The order from here on matters, since each shape covers the ones before it. Shoulders and
    // vest run down to 1.1 of the square's height; the canvas clip, not the box, cuts them off.
    rounded(B(0.5f - shoulders, 0.7f, 2 * shoulders, 0.4f), 0.16f, skin); // shoulders and arms
    rounded(B(0.5f - trunk, 0.72f, 2 * trunk, 0.4f), 0.1f, vest);         // the vest
    oval(B(0.39f, 0.65f, 0.22f, 0.15f), skin);                            // its neckline
    rounded(B(0.43f, 0.5f, 0.14f, 0.24f), 0.03f, skin);                   // the neck
    // Slightly larger than the top of the face drawn later, so a rim of hair remains visible round
    // it.
    oval(B(0.3f, 0.14f, 0.4f, 0.38f), hair);                              // hair behind the head
    oval(B(0.305f, 0.36f, 0.06f, 0.1f), shade);                           // ears
    oval(B(0.635f, 0.36f, 0.06f, 0.1f), shade);
    oval(B(0.335f, 0.2f, 0.33f, 0.4f), skin);        // the face
    const Box fringe = B(0.32f, 0.15f, 0.36f, 0.3f); // hair over the brow
    // Only the cap of this ellipse above 0.27 of the square's height is painted, which gives the
    // hair a straight edge over the brow.
    canvas.Shape(
        fringe, [&](float x, float y) { return InEllipse(fringe, x, y) && y < oy + 0.27f * s; },
        [&](float, float) { return hair; });
    oval(B(0.41f, 0.37f, 0.045f, 0.055f), dark); // eyes
    oval(B(0.545f, 0.37f, 0.045f, 0.055f), dark);
    rounded(B(0.45f, 0.5f, 0.1f, 0.022f), 0.011f, shade); // the mouth
    return true;
}

bool DrawIcon(Canvas& canvas, const std::string& name, const Box& box, const Color& color)
{
    // As in the portrait, icons are laid out in fractions of a centred square, so they are not
    // stretched by an oblong box.
    const float s = std::min(box.w, box.h);
    const float ox = box.x + 0.5f * (box.w - s), oy = box.y + 0.5f * (box.h - s);
    auto P = [&](float u, float v) { return std::make_pair(ox + u * s, oy + v * s); };
    // At least one texel wide, so the strokes of a small icon do not fade away; a 24 texel icon
    // gets 2.88.
    const float stroke = std::max(1.0f, 0.12f * s);
    if (name == "play")
        DrawPolygon(canvas, {P(0.25f, 0.15f), P(0.85f, 0.5f), P(0.25f, 0.85f)}, color);
    else if (name == "pause")
    {
        DrawPolygon(canvas, {P(0.2f, 0.15f), P(0.4f, 0.15f), P(0.4f, 0.85f), P(0.2f, 0.85f)}, color);
        DrawPolygon(canvas, {P(0.6f, 0.15f), P(0.8f, 0.15f), P(0.8f, 0.85f), P(0.6f, 0.85f)}, color);
    }
    else if (name == "check")
    {
        DrawLine(canvas, ox + 0.15f * s, oy + 0.55f * s, ox + 0.4f * s, oy + 0.8f * s, stroke, color);
        DrawLine(canvas, ox + 0.4f * s, oy + 0.8f * s, ox + 0.85f * s, oy + 0.22f * s, stroke, color);
    }
    else if (name == "cross")
    {
        DrawLine(canvas, ox + 0.2f * s, oy + 0.2f * s, ox + 0.8f * s, oy + 0.8f * s, stroke, color);
        DrawLine(canvas, ox + 0.8f * s, oy + 0.2f * s, ox + 0.2f * s, oy + 0.8f * s, stroke, color);
    }
    else if (name == "up")
        DrawPolygon(canvas, {P(0.5f, 0.15f), P(0.85f, 0.75f), P(0.15f, 0.75f)}, color);
    else if (name == "down")
        DrawPolygon(canvas, {P(0.15f, 0.25f), P(0.85f, 0.25f), P(0.5f, 0.85f)}, color);
    else if (name == "speaker")
    {
        DrawPolygon(canvas,
                    {P(0.1f, 0.38f), P(0.3f, 0.38f), P(0.55f, 0.15f), P(0.55f, 0.85f), P(0.3f, 0.62f), P(0.1f, 0.62f)},
                    color);
        // Both sound waves are arcs round the middle of the cone's wide edge.
        const float cx = ox + 0.55f * s, cy = oy + 0.5f * s;
        for (float r : {0.18f, 0.32f})
        {
            // The arc's thickness is 0.6 of the stroke, half on each side of its radius.
            const float outer = r * s + 0.5f * stroke * 0.6f, inner = r * s - 0.5f * stroke * 0.6f;
            canvas.Shape(
                {cx, cy - outer, outer, 2 * outer},
                [&](float x, float y)
                {
                    const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    // Keeps the part of the ring within about 39 degrees above and below the axis,
                    // to the right of the cone. This is why the bounds can be the right half of
                    // the circle alone.
                    return x > cx + 0.05f * s && d2 <= outer * outer && d2 >= inner * inner &&
                           std::fabs(y - cy) < 0.8f * (x - cx) + 0.01f;
                },
                [&](float, float) { return color; });
        }
    }
    else if (name == "note")
    {
        // The note's head; the two polygons after it are the stem, rising from the head's right
        // side, and the flag.
        canvas.Shape(
            {ox + 0.15f * s, oy + 0.62f * s, 0.32f * s, 0.24f * s},
            [&](float x, float y) {
                return InEllipse({ox + 0.15f * s, oy + 0.62f * s, 0.32f * s, 0.24f * s}, x, y);
            },
            [&](float, float) { return color; });
        DrawPolygon(canvas, {P(0.4f, 0.15f), P(0.47f, 0.15f), P(0.47f, 0.74f), P(0.4f, 0.74f)}, color);
        DrawPolygon(canvas, {P(0.4f, 0.15f), P(0.8f, 0.28f), P(0.8f, 0.4f), P(0.47f, 0.29f)}, color);
    }
    else if (name == "tap" || name == "swipe")
    {
        // A fingertip: a filled disc inside a ring.
        const Box dot{ox + 0.35f * s, oy + 0.35f * s, 0.3f * s, 0.3f * s};
        canvas.Shape(
            dot, [&](float x, float y) { return InEllipse(dot, x, y); }, [&](float, float) { return color; });
        const Box ring{ox + 0.2f * s, oy + 0.2f * s, 0.6f * s, 0.6f * s};
        // Inset by half a stroke on every side, which is the ring's thickness. In a box of under
        // two texels the hole has no size left and the ring fills in.
        const Box hole{ring.x + stroke * 0.5f, ring.y + stroke * 0.5f, ring.w - stroke, ring.h - stroke};
        canvas.Shape(
            ring, [&](float x, float y) { return InEllipse(ring, x, y) && !InEllipse(hole, x, y); },
            [&](float, float) { return color; });
    }
    else
        return false;
    return true;
}

// FreeType faces for the two fonts, opened once per picture.
class TextFaces
{
public:
    ~TextFaces()
    {
        // Faces go before the library that made them, since FreeType needs the library alive to
        // release a face.
        for (FT_Face face : m_Faces)
            if (face != nullptr)
                FT_Done_Face(face);
        if (m_Library != nullptr)
            FT_Done_FreeType(m_Library);
    }

    // The face stays owned by this object. Its pixel size is state shared by every text that uses
    // the face, so DrawText sets the size each time before measuring.
    FT_Face Get(bool bold, std::string& error)
    {
        if (m_Library == nullptr && FT_Init_FreeType(&m_Library) != 0)
        {
            error = "FreeType could not start";
            return nullptr;
        }
        // A reference into the array, so opening the face also stores it for the next text.
        FT_Face& face = m_Faces[bold ? 1 : 0];
        if (face == nullptr && FT_New_Face(m_Library, bold ? kBoldFile : kSansFile, 0, &face) != 0)
        {
            // Leaves the slot empty after a failure, so the destructor has nothing to release
            // there.
            face = nullptr;
            error = std::string("cannot read the font file \"") + (bold ? kBoldFile : kSansFile) + "\"";
            return nullptr;
        }
        return face;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Faces[2] = {nullptr, nullptr};
};

std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();)
    {
        const uint8_t c = uint8_t(text[i]);
        // The first byte tells how many more belong to the character, and the mask below keeps its
        // payload bits. "é" is C3 A9: C3 leaves 3, and 3 * 64 + 29 hex gives E9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        ++i;
        // Also stops at the end of the text, so a sequence cut short is not read past it. Nothing
        // is rejected: a stray continuation byte becomes a code of its own value.
        for (; extra > 0 && i < text.size(); --extra, ++i)
            code = (code << 6) | (uint8_t(text[i]) & 0x3F);
        codes.push_back(code);
    }
    return codes;
}

// Needs the pixel size set on the face beforehand. It adds up kerning and advances as DrawText
// moves its pen, so the measured width agrees with what is drawn; change both together. FreeType
// counts in 1/64 pixel, hence the divisions.
float LineWidth(FT_Face face, const std::vector<uint32_t>& line)
{
    float width = 0.0f;
    FT_UInt previous = 0;
    for (uint32_t code : line)
    {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (previous != 0 && FT_HAS_KERNING(face))
        {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                width += float(delta.x) / 64.0f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
            width += float(face->glyph->advance.x) / 64.0f;
        previous = index;
    }
    return width;
}

bool DrawText(Canvas& canvas, TextFaces& faces, const json& step, std::string& error)
{
    Box box;
    Color color{1, 1, 1, 1};
    // The caller has made sure that "text" exists; the other keys are optional except the box.
    // Types are tested here so that the conversions below cannot throw.
    if (!step["text"].is_string() || !ReadBox(step, "box", box) ||
        (step.contains("color") && !ReadColor(step["color"], color)) ||
        !step.value("size", json(24)).is_number_integer() || !step.value("bold", json(false)).is_boolean() ||
        !step.value("align", json("center")).is_string())
    {
        error = "a text step is {\"text\", \"box\": [x, y, w, h], \"size\", \"bold\", \"color\", \"align\"}";
        return false;
    }
    const std::string align = step.value("align", std::string("center"));
    int size = step.value("size", 24);
    if (step["text"].get<std::string>().size() > kMaxText)
    {
        error = "a text has at most " + std::to_string(kMaxText) + " bytes";
        return false;
    }
    if (size < 4 || size > 512 || (align != "left" && align != "center" && align != "right"))
    {
        error = "a text's size is 4 to 512 pixels and its alignment left, center or right";
        return false;
    }
    FT_Face face = faces.Get(step.value("bold", false), error);
    if (face == nullptr)
        return false;
    // Starts with one line, so an empty text still has a line to measure, and a final line break
    // adds an empty one.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t code : DecodeUtf8(step["text"].get<std::string>()))
    {
        if (code == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(code);
    }
    // Shrinks until every line fits the box: a caption never leaves its box.
    float lineHeight = 0, ascent = 0, descent = 0;
    std::vector<float> widths;
    // Goes down one pixel at a time from the requested size, which is thus an upper limit. Below 4
    // pixels the text is refused rather than drawn unreadably small.
    for (;; --size)
    {
        if (size < 4 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
        {
            error = "the text \"" + step["text"].get<std::string>() + "\" does not fit its box";
            return false;
        }
        ascent = float(face->size->metrics.ascender) / 64.0f;
        // FreeType gives the descender as a negative number below the baseline; the sign is turned
        // so that heights add up.
        descent = -float(face->size->metrics.descender) / 64.0f;
        lineHeight = float(face->size->metrics.height) / 64.0f;
        widths.clear();
        float widest = 0;
        for (const auto& line : lines)
        {
            widths.push_back(LineWidth(face, line));
            widest = std::max(widest, widths.back());
        }
        // Line steps between baselines, plus what rises above the first and hangs below the last.
        // Two lines with height 28, ascent 22 and descent 6 take 56.
        const float height = lineHeight * float(lines.size() - 1) + ascent + descent;
        // The 2 pixels are a margin of one on each side, the same one the left and right
        // alignments leave below.
        if (widest + 2.0f <= box.w && height + 2.0f <= box.h)
            break;
    }
    const float total = lineHeight * float(lines.size() - 1) + ascent + descent;
    // Centres the block and places the first baseline on a whole pixel. One line with ascent 22
    // and total 28 in a box 60 high, at y 0, has its baseline at 38.
    float baseline = std::round(box.y + 0.5f * (box.h - total) + ascent);
    for (size_t l = 0; l < lines.size(); ++l, baseline += lineHeight)
    {
        float pen = align == "left"    ? box.x + 1.0f
                    : align == "right" ? box.x + box.w - 1.0f - widths[l]
                                       : box.x + 0.5f * (box.w - widths[l]);
        // Each line starts on a whole pixel; after that the pen may carry fractions, and each
        // glyph is rounded to its nearest column.
        pen = std::round(pen);
        FT_UInt previous = 0;
        for (uint32_t code : lines[l])
        {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            if (previous != 0 && FT_HAS_KERNING(face))
            {
                FT_Vector delta;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                    pen += float(delta.x) / 64.0f;
            }
            // Set before the glyph is loaded, so kerning follows the characters of the text even
            // when one cannot be rendered, just as LineWidth does.
            previous = index;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            // The bitmap's offsets are measured from the pen, with the top counted upwards from
            // the baseline, so it is subtracted as rows grow downwards. The origin is added
            // because Blend takes canvas coordinates.
            const int left = int(std::lround(pen)) + slot->bitmap_left + int(canvas.OriginX());
            const int top = int(baseline) - slot->bitmap_top + int(canvas.OriginY());
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                for (unsigned column = 0; column < slot->bitmap.width; ++column)
                {
                    // Rows are pitch bytes apart, which may be more than the width. The row is
                    // made signed first so that the product stays right for a negative pitch. Each
                    // byte is the coverage, 0 to 255.
                    const uint8_t value = slot->bitmap.buffer[ptrdiff_t(row) * slot->bitmap.pitch + column];
                    canvas.Blend(left + int(column), top + int(row), color, float(value) / 255.0f);
                }
            pen += float(slot->advance.x) / 64.0f;
        }
    }
    return true;
}

// A flat colour or a gradient between "color" and "to" along "direction" over `box`.
bool ReadPaint(const json& step, const Box& box, std::function<Color(float, float)>& paint, std::string& error)
{
    Color from, to;
    if (!ReadColor(step.value("color", json()), from))
    {
        error = "\"color\" must be [r, g, b, a] with channels 0..255";
        return false;
    }
    // Without "to" the colour is flat, and a "direction" is not looked at.
    if (!step.contains("to"))
    {
        paint = [from](float, float) { return from; };
        return true;
    }
    // A direction of the wrong type becomes empty text, which the test below refuses with the same
    // message as an unknown one.
    const std::string direction =
        step.value("direction", json("x")).is_string() ? step.value("direction", std::string("x")) : "";
    if (!ReadColor(step["to"], to) || (direction != "x" && direction != "y"))
    {
        error = "a gradient is \"color\" to \"to\" along \"direction\" x or y";
        return false;
    }
    const bool alongX = direction == "x";
    // Captures copies, because the paint is used after this function has returned. A 100 wide box
    // at x 0 gives t = 0.255 at the centre of texel 25. The clamp holds the end colours where an
    // edge texel's centre lies outside the box.
    paint = [=](float x, float y)
    {
        const float t = alongX ? (box.w > 0 ? (x - box.x) / box.w : 0.0f) : (box.h > 0 ? (y - box.y) / box.h : 0.0f);
        return Mix(from, to, std::clamp(t, 0.0f, 1.0f));
    };
    return true;
}

bool DrawSteps(Canvas& canvas, TextFaces& faces, const json& steps, std::string& error)
{
    if (!steps.is_array() || steps.size() > kMaxSteps)
    {
        error = "\"draw\" must be a list of at most " + std::to_string(kMaxSteps) + " steps";
        return false;
    }
    // Steps are painted in list order, later ones on top. The first problem ends the work; what
    // was already painted is dropped, as the callers return before ToBytes.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const json& step = steps[i];
        const std::string where = "draw[" + std::to_string(i) + "]: ";
        if (!step.is_object())
        {
            error = where + "a step is an object";
            return false;
        }
        // Empty means the step went well. The helpers report through this text, so their return
        // values need no separate check.
        std::string problem;
        // The first kind found in this order decides, so a step that holds both "rect" and "text"
        // draws just the rectangle.
        if (step.contains("fill"))
        {
            Color color;
            if (!ReadColor(step["fill"], color))
                problem = "\"fill\" must be [r, g, b, a]";
            else
                canvas.Fill([&](float, float) { return color; });
        }
        else if (step.contains("rect") || step.contains("ellipse"))
        {
            const bool ellipse = step.contains("ellipse");
            Box box;
            std::function<Color(float, float)> paint;
            const json& radius = step.value("radius", json(0));
            const json& border = step.value("border", json(0));
            Color edge;
            // "edge" is required only when there is a border to paint with it.
            if (!ReadBox(step, ellipse ? "ellipse" : "rect", box) || !radius.is_number() || !border.is_number() ||
                radius.get<double>() < 0 || border.get<double>() < 0 ||
                (border.get<double>() > 0 && !ReadColor(step.value("edge", json()), edge)))
                problem =
                    "a shape is {\"rect\" | \"ellipse\": [x, y, w, h], \"color\", \"radius\", \"border\", \"edge\"}";
            else if (ReadPaint(step, box, paint, problem))
            {
                const float r = radius.get<float>(), b = border.get<float>();
                // Builds the inside test for a box. The returned test holds copies of the box and
                // radius, so it stays valid after this call.
                auto inside = [&](const Box& at, float rounding) {
                    return [=](float x, float y)
                    { return ellipse ? InEllipse(at, x, y) : InRoundedRect(at, rounding, x, y); };
                };
                Box inner = box;
                if (b > 0)
                {
                    // The frame is a ring, so a see-through inside stays see-through.
                    inner = {box.x + b, box.y + b, std::max(0.0f, box.w - 2 * b), std::max(0.0f, box.h - 2 * b)};
                    // The inner radius shrinks by the border, so the frame keeps its thickness
                    // round the corners: radius 10 with border 4 gives 6 inside.
                    const auto outerTest = inside(box, r), innerTest = inside(inner, std::max(0.0f, r - b));
                    canvas.Shape(
                        box, [&](float x, float y) { return outerTest(x, y) && !innerTest(x, y); },
                        [&](float, float) { return edge; });
                }
                // The paint was made for the whole box, so a gradient under a border begins part
                // of the way along instead of being squeezed into the inside.
                canvas.Shape(inner, inside(inner, std::max(0.0f, r - b)), paint);
            }
        }
        else if (step.contains("polygon"))
        {
            Color color;
            std::vector<std::pair<float, float>> points;
            const json& list = step["polygon"];
            // The limit matters because every sample tests every edge: 256 points already mean
            // 4096 edge tests a texel.
            bool good = list.is_array() && list.size() >= 3 && list.size() <= 256 &&
                        ReadColor(step.value("color", json()), color);
            for (size_t p = 0; good && p < list.size(); ++p)
            {
                float v[2];
                good = ReadNumbers(list[p], 2, v);
                points.push_back({v[0], v[1]});
            }
            if (!good)
                problem = "a polygon is {\"polygon\": [[x, y], ...] (3 to 256 points), \"color\"}";
            else
                DrawPolygon(canvas, points, color);
        }
        else if (step.contains("line") || step.contains("arrow"))
        {
            const bool arrow = step.contains("arrow");
            float v[4];
            Color color;
            const json& width = step.value("width", json(4));
            // A line needs a width above zero; the same checks serve the arrow, whose head is
            // sized from that width.
            if (!ReadNumbers(step[arrow ? "arrow" : "line"], 4, v) || !width.is_number() ||
                !(width.get<double>() > 0) || width.get<double>() > 1024 ||
                !ReadColor(step.value("color", json()), color))
                problem = "a line is {\"line\" | \"arrow\": [x0, y0, x1, y1], \"width\", \"color\"}";
            else if (arrow)
                DrawArrow(canvas, v[0], v[1], v[2], v[3], width.get<float>(), color);
            else
                DrawLine(canvas, v[0], v[1], v[2], v[3], width.get<float>(), color);
        }
        else if (step.contains("icon"))
        {
            Box box;
            Color color;
            if (!step["icon"].is_string() || !ReadBox(step, "box", box) ||
                !ReadColor(step.value("color", json()), color))
                problem = "an icon is {\"icon\": name, \"box\": [x, y, w, h], \"color\"}";
            else if (!DrawIcon(canvas, step["icon"].get<std::string>(), box, color))
                problem = "no icon \"" + step["icon"].get<std::string>() +
                          "\" (play, pause, check, cross, up, down, speaker, note, swipe, tap)";
        }
        else if (step.contains("portrait"))
        {
            Box box;
            if (!ReadBox(step, "box", box))
                problem = "a portrait needs its \"box\": [x, y, w, h]";
            else
                DrawPortrait(canvas, step["portrait"], box, problem);
        }
        else if (step.contains("text"))
            DrawText(canvas, faces, step, problem);
        else
            problem = "a step is fill, rect, ellipse, polygon, line, arrow, icon, portrait or text";
        if (!problem.empty())
        {
            error = where + problem;
            return false;
        }
    }
    return true;
}

bool ReadSize(const json& arguments, int& width, int& height, std::string& error)
{
    // Compared as 64-bit numbers before they are narrowed, so 4294967297 is refused instead of
    // turning into 1.
    const json& w = arguments.value("width", json());
    const json& h = arguments.value("height", json());
    if (!w.is_number_integer() || !h.is_number_integer() || w.get<int64_t>() < 1 || h.get<int64_t>() < 1 ||
        w.get<int64_t>() > kMaxSide || h.get<int64_t>() > kMaxSide)
    {
        error = "\"width\" and \"height\" must be whole numbers from 1 to " + std::to_string(kMaxSide);
        return false;
    }
    width = w.get<int>();
    height = h.get<int>();
    return true;
}

// Tells whether the object has no keys beyond the list. It does not require any of them to be
// present; the callers check that separately.
bool OnlyKeys(const json& object, std::initializer_list<const char*> keys)
{
    for (json::const_iterator it = object.begin(); it != object.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }))
            return false;
    return true;
}

// Rows bottom first, as textures keep them; RGB565 when asked and every texel is opaque, else
// ARGB4444 when a 16-bit picture is asked, else RGBA32.
bool TextureFromDrawn(const DrawnPicture& drawn, bool allowOpaqueFormat, bool sixteenBit, json& fields,
                      std::string& error)
{
    Image picture(drawn.m_Width, drawn.m_Height, kTexFormatRGBA32);
    bool opaque = true;
    for (int y = 0; y < drawn.m_Height; ++y)
    {
        // Turns the picture over: with 4 rows, texture row 0 comes from drawn row 3.
        const uint8_t* source = &drawn.m_Texels[size_t(drawn.m_Height - 1 - y) * drawn.m_Width * 4];
        std::memcpy(picture.GetRowPtr(y), source, size_t(drawn.m_Width) * 4);
        // The scan ends at the first texel that is not fully opaque, while the rows go on being
        // copied.
        for (int x = 0; x < drawn.m_Width && opaque; ++x)
            opaque = source[x * 4 + 3] == 255;
    }
    // Both conditions are needed: the caller has to allow the format, and RGB565 has no alpha to
    // keep a translucent texel in.
    const bool to565 = allowOpaqueFormat && opaque;
    const char* format = to565 ? "RGB565" : sixteenBit ? "ARGB4444" : "RGBA32";
    // Adapts the colours to the chosen format before the conversion; an RGBA32 picture passes
    // through unchanged.
    if (to565)
        ::DitherTo565(picture);
    else if (sixteenBit)
        ::RoundTo4444(picture);
    if (!MakeTextureFields(kClassIDTexture2D, {&picture}, format, false, fields, error))
        return false;
    fields["m_TextureSettings"] = {{"m_FilterMode", 1}, {"m_Aniso", 1}, {"m_MipBias", 0}, {"m_WrapMode", 1}};
    return true;
}
} // namespace picture_detail

bool DrawPicture(const json& arguments, DrawnPicture& picture, std::string& error)
{
    int width = 0, height = 0;
    if (!arguments.is_object() || !picture_detail::OnlyKeys(arguments, {"width", "height", "draw", "sixteenBit"}) ||
        !picture_detail::ReadSize(arguments, width, height, error))
    {
        // ReadSize leaves its own message, and this general one fills in for the other failures.
        // The caller must therefore pass an empty error text.
        if (error.empty())
            error = "expected the arguments {\"width\", \"height\", \"draw\": [steps]}";
        return false;
    }
    picture_detail::Canvas canvas(width, height);
    picture_detail::TextFaces faces;
    // Without "draw" the list is empty and the picture stays fully transparent. The frame is the
    // whole canvas here, so steps use picture coordinates.
    if (!picture_detail::DrawSteps(canvas, faces, arguments.value("draw", json::array()), error))
        return false;
    canvas.ToBytes(picture);
    return true;
}

bool DrawAtlas(const json& arguments, DrawnPicture& picture, std::string& error)
{
    int width = 0, height = 0;
    if (!arguments.is_object() || !picture_detail::OnlyKeys(arguments, {"width", "height", "cells", "sixteenBit"}) ||
        !picture_detail::ReadSize(arguments, width, height, error) || !arguments.value("cells", json()).is_array())
    {
        if (error.empty())
            error = "expected the arguments {\"width\", \"height\", \"cells\": [cells]}";
        return false;
    }
    // Starts transparent, and texels outside every cell stay so. All cells share the canvas and
    // the opened fonts.
    picture_detail::Canvas canvas(width, height);
    picture_detail::TextFaces faces;
    const json& cells = arguments["cells"];
    if (cells.size() > picture_detail::kMaxCells)
    {
        error = "an atlas has at most " + std::to_string(picture_detail::kMaxCells) + " cells";
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const json& cell = cells[i];
        const std::string where = "cells[" + std::to_string(i) + "]";
        picture_detail::Box box;
        std::function<picture_detail::Color(float, float)> paint;
        if (!cell.is_object() ||
            !picture_detail::OnlyKeys(cell, {"name", "rect", "color", "to", "direction", "draw"}) ||
            !cell.value("name", json()).is_string() || !picture_detail::ReadBox(cell, "rect", box))
        {
            error =
                where + ": a cell is {\"name\", \"rect\": [x, y, w, h], \"color\", \"to\", \"direction\", \"draw\"}";
            return false;
        }
        // Converting and comparing back finds fractions: 10.5 becomes 10 and is refused. ReadBox
        // has already limited the values, so the conversions and sums stay within int.
        const int x = int(box.x), y = int(box.y), w = int(box.w), h = int(box.h);
        if (float(x) != box.x || float(y) != box.y || float(w) != box.w || float(h) != box.h || x < 0 || y < 0 ||
            w < 1 || h < 1 || x + w > width || y + h > height)
        {
            error = where + " \"" + cell["name"].get<std::string>() +
                    "\": the rectangle must be whole texels inside the atlas";
            return false;
        }
        // Paint works in frame coordinates, so the cell's box starts at zero: a cell 32 wide at x
        // 64 has its gradient run over 0 to 32.
        const picture_detail::Box local{0, 0, box.w, box.h};
        std::string problem;
        if (!picture_detail::ReadPaint(cell, local, paint, problem))
        {
            error = where + ": " + problem;
            return false;
        }
        // Must come before the fill and the steps. It moves their origin to the cell's corner and
        // clips them to the cell, so no step can spill into a neighbour.
        canvas.SetFrame(x, y, x + w, y + h);
        // The background replaces what was there, so where two cells overlap the later one wins.
        // "color" is therefore required in every cell.
        canvas.Fill(paint);
        if (!picture_detail::DrawSteps(canvas, faces, cell.value("draw", json::array()), problem))
        {
            error = where + " \"" + cell["name"].get<std::string>() + "\": " + problem;
            return false;
        }
    }
    canvas.ToBytes(picture);
    return true;
}

namespace
{
// "sixteenBit": true keeps a translucent picture in 16 bits a texel (opaque ones always are).
bool ReadSixteenBit(const json& arguments, bool& sixteenBit, std::string& error)
{
    // Arguments that are not an object count as false here, which leaves the drawing function to
    // report them.
    const json flag = arguments.is_object() ? arguments.value("sixteenBit", json(false)) : json(false);
    if (!flag.is_boolean())
    {
        error = "\"sixteenBit\" is true or false";
        return false;
    }
    sixteenBit = flag.get<bool>();
    return true;
}
} // namespace

bool GeneratePictureTexture(const json& arguments, json& fields, std::string& error)
{
    DrawnPicture drawn;
    bool sixteenBit = false;
    // Runs in order and stops at the first failure, whose message remains in the error text. An
    // opaque picture becomes RGB565 whether or not "sixteenBit" is set.
    return ReadSixteenBit(arguments, sixteenBit, error) && DrawPicture(arguments, drawn, error) &&
           picture_detail::TextureFromDrawn(drawn, true, sixteenBit, fields, error);
}

bool GenerateAtlasTexture(const json& arguments, json& fields, std::string& error)
{
    DrawnPicture drawn;
    bool sixteenBit = false;
    // Passes false for the opaque format, so an atlas is ARGB4444 or RGBA32 even when every texel
    // is opaque. Its format thus follows from the flag alone, not from what the cells contain.
    return ReadSixteenBit(arguments, sixteenBit, error) && DrawAtlas(arguments, drawn, error) &&
           picture_detail::TextureFromDrawn(drawn, false, sixteenBit, fields, error);
}

// ContactSheet: pages composed into one labelled sheet, sounds into one WAV file. See the header.
#include "tools/databuild/ContactSheet.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "tools/databuild/PictureContent.h"
#include "tools/databuild/SynthContent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
// Lays PNG pages out in a grid under a numbered index, and renders the Synth sounds of content
// files into one WAV file with a list of their starts. ComposeSheet loads every page first,
// because the largest width and height set the one cell size; it then copies labels and pages into
// an RGB canvas kept top row first, and turns the rows over only for the encoder.
// ComposeSoundSheet gathers samples and list lines in memory and writes both files last, so bad
// input leaves the outputs untouched. Both stop at the first failure, with a message in error.
constexpr int kMaxPageSide = 4096;
constexpr int kGap = 16;
constexpr int kMinCellWidth = 240;
constexpr int kLabelHeight = 24;
constexpr int kIndexLine = 20;
// Index labels are drawn exactly this wide, so a long name is shortened instead of running into
// the next column.
constexpr int kIndexColumn = 420;
constexpr int kIndexLinesPerColumn = 40;
constexpr int kSoundRate = 22050;
constexpr double kSoundGapSeconds = 0.5;
const uint8_t kBackground[3] = {40, 40, 44};

// A decoded page: RGB, rows top first.
struct Page
{
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The decoder's destination: it owns the decoded image, which LoadPage reads before the target
// goes out of scope.
class PageTarget : public ImageDecodeTarget
{
public:
    // Until AllocateImage has run there is no image, and an empty reference is returned.
    ImageReference GetImageReference() override
    {
        return m_Image ? static_cast<ImageReference&>(*m_Image) : ImageReference();
    }
    bool HasMipMap() const override { return false; }
    // A side of 4096 is accepted and 4097 refused; the format plays no part.
    bool CanHoldImage(int width, int height, TextureFormat) const override
    {
        return width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide;
    }
    bool AllocateImage(int width, int height, TextureFormat format, bool, int) override
    {
        m_Image.reset(new Image(width, height, format));
        return true;
    }
    void ApplyAndRebuildMipMaps() override {}
    const Image* GetImage() const { return m_Image.get(); }

private:
    std::unique_ptr<Image> m_Image;
};

// The folder is cut before the dot is looked for, so a dot in a folder name does no harm:
// "shots.v2/Menu.en.png" gives "Menu.en".
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool LoadPage(const std::string& path, Page& page, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes))
    {
        error = "cannot read '" + path + "'";
        return false;
    }
    PageTarget target;
    // The null test covers a decoder that reports success without having allocated an image.
    if (!DecodePNG(target, bytes.data(), bytes.size()) || target.GetImage() == nullptr)
    {
        error = "'" + path + "' is not a PNG picture of at most " + std::to_string(kMaxPageSide) + " pixels a side";
        return false;
    }
    // Decoded as ARGB32, rows bottom first.
    const Image& image = *target.GetImage();
    page.name = BaseName(path);
    page.width = image.GetWidth();
    page.height = image.GetHeight();
    // The cast comes first so that the product is worked out in size_t, not int.
    page.rgb.resize(size_t(page.width) * page.height * 3);
    for (int y = 0; y < page.height; ++y)
    {
        const uint8_t* row = image.GetRowPtr(page.height - 1 - y);
        // A source pixel is four bytes with alpha first, and the + 1 skips it: for x = 2 the red
        // byte is at 9 in the source row and goes to 6 in the page row. Alpha is dropped, not
        // blended.
        for (int x = 0; x < page.width; ++x)
            for (int c = 0; c < 3; ++c)
                page.rgb[(size_t(y) * page.width + x) * 3 + c] = row[x * 4 + 1 + c];
    }
    return true;
}

// One line of text on the background, drawn by the picture generator's text; a text too long for
// the width loses its end.
bool DrawLabelOnce(const std::string& text, int width, int height, int size, DrawnPicture& label, std::string& error);

bool DrawLabel(std::string text, int width, int height, int size, DrawnPicture& label, std::string& error)
{
    // Any failed draw is taken to mean that the text is too long.
    while (!DrawLabelOnce(text, width, height, size, label, error))
    {
        // Nothing useful is left to cut, so the label becomes plain background; if that fails too,
        // the text was not the cause and the failure goes to the caller.
        if (text.size() <= 4)
            return DrawLabelOnce("", width, height, size, label, error);
        // Four bytes go and three dots come, so each round is one byte shorter and the loop ends:
        // "Javelin" becomes "Jav...", "Ja...", "J...", then an empty label.
        text = text.substr(0, text.size() - 4) + "...";
    }
    return true;
}

bool DrawLabelOnce(const std::string& text, int width, int height, int size, DrawnPicture& label, std::string& error)
{
    nlohmann::ordered_json arguments;
    arguments["width"] = width;
    arguments["height"] = height;
    nlohmann::ordered_json fill;
    fill["fill"] = {kBackground[0], kBackground[1], kBackground[2], 255};
    nlohmann::ordered_json step;
    if (!text.empty())
        step["text"] = text;
    // The box starts 4 pixels in and is 8 narrower than the label, which keeps the text off both
    // edges.
    step["box"] = {4, 0, width - 8, height};
    step["size"] = size;
    step["color"] = {235, 235, 240, 255};
    step["align"] = "left";
    // The fill goes first, or it would cover the text. An empty text leaves the text step out
    // altogether.
    arguments["draw"] =
        text.empty() ? nlohmann::ordered_json::array({fill}) : nlohmann::ordered_json::array({fill, step});
    return DrawPicture(arguments, label, error);
}

struct Canvas
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // Copies a tightly packed block whose rows run top first, and drops the pixels that fall
    // outside the canvas. With four channels the last is ignored, so labels cover what lies under
    // them.
    void Put(int left, int top, int w, int h, const uint8_t* pixels, int channels)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int cx = left + x, cy = top + y;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height)
                    continue;
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(cy) * width + cx) * 3 + c] = pixels[(size_t(y) * w + x) * channels + c];
            }
    }
};
} // namespace

// Fits as many pages as 4000 pixels allow, from 1 to 4: width 240 gives 15, cut to 4; 1280 gives
// 3; 4096 gives 0, raised to 1.
int SheetColumnsForPageWidth(int pageWidth)
{
    return std::max(1, std::min(4, 4000 / (pageWidth + kGap)));
}

bool ComposeSheet(const std::string& out, const std::vector<std::string>& paths, std::string& error)
{
    // Without a page, columns below would be 0 and the row count would divide by it.
    if (paths.empty())
    {
        error = "a sheet needs at least one page";
        return false;
    }
    std::vector<Page> pages(paths.size());
    int cellWidth = 0, cellHeight = 0;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (!LoadPage(paths[i], pages[i], error))
            return false;
        cellWidth = std::max(cellWidth, pages[i].width);
        cellHeight = std::max(cellHeight, pages[i].height);
    }
    // Wide enough for a legible label under small pages.
    cellWidth = std::max(cellWidth, kMinCellWidth);
    const int columns = std::min(SheetColumnsForPageWidth(cellWidth), int(pages.size()));
    // Rounded up: 7 pages in 3 columns take (7 + 2) / 3 = 3 rows.
    const int rows = int((pages.size() + columns - 1) / columns);
    const int indexColumns = int((pages.size() + kIndexLinesPerColumn - 1) / kIndexLinesPerColumn);
    const int indexLines = std::min(int(pages.size()), kIndexLinesPerColumn);
    // One gap on the left and one after each column: three columns of 1280 give 3 * 1296 + 16 =
    // 3904.
    const int gridWidth = columns * (cellWidth + kGap) + kGap;
    Canvas canvas;
    // Many small pages can make the index wider than the grid, so the wider of the two counts.
    canvas.width = std::max(gridWidth, indexColumns * kIndexColumn + 2 * kGap);
    const int indexTop = kGap + kLabelHeight + 4;
    // With a full index of 40 lines the grid starts at 44 + 800 + 16 = 860.
    const int gridTop = indexTop + indexLines * kIndexLine + kGap;
    canvas.height = gridTop + rows * (kLabelHeight + cellHeight + kGap);
    canvas.rgb.resize(size_t(canvas.width) * canvas.height * 3);
    for (size_t i = 0; i < canvas.rgb.size(); ++i)
        canvas.rgb[i] = kBackground[i % 3];

    DrawnPicture label;
    if (!DrawLabel("Contact sheet: " + std::to_string(pages.size()) + " pages", std::min(canvas.width, 1200),
                   kLabelHeight, 18, label, error))
        return false;
    canvas.Put(kGap, kGap, label.m_Width, label.m_Height, label.m_Texels.data(), 4);
    for (size_t i = 0; i < pages.size(); ++i)
    {
        const std::string number = std::to_string(i + 1);
        const int column = int(i) / kIndexLinesPerColumn, line = int(i) % kIndexLinesPerColumn;
        if (!DrawLabel(number + "  " + pages[i].name, kIndexColumn, kIndexLine, 14, label, error))
            return false;
        canvas.Put(kGap + column * kIndexColumn, indexTop + line * kIndexLine, label.m_Width, label.m_Height,
                   label.m_Texels.data(), 4);

        // The grid runs along the rows instead: with 3 columns, i = 4 lands in column 1 of row 1.
        // A page smaller than the cell sits at its top left.
        const int left = kGap + int(i % columns) * (cellWidth + kGap);
        const int top = gridTop + int(i / columns) * (kLabelHeight + cellHeight + kGap);
        const std::string caption = number + "  " + pages[i].name + "  (" + std::to_string(pages[i].width) + " x " +
                                    std::to_string(pages[i].height) + ")";
        if (!DrawLabel(caption, cellWidth, kLabelHeight, 15, label, error))
            return false;
        canvas.Put(left, top, label.m_Width, label.m_Height, label.m_Texels.data(), 4);
        canvas.Put(left, top + kLabelHeight, pages[i].width, pages[i].height, pages[i].rgb.data(), 3);
    }

    // Images keep rows bottom first.
    Image image(canvas.width, canvas.height, kTexFormatRGB24);
    for (int y = 0; y < canvas.height; ++y)
        std::copy_n(&canvas.rgb[size_t(y) * canvas.width * 3], size_t(canvas.width) * 3,
                    image.GetRowPtr(canvas.height - 1 - y));
    if (!EncodeImageToPNGFile(image, out))
    {
        error = "cannot write '" + out + "'";
        return false;
    }
    return true;
}

namespace
{
// Low byte first: 22050 (0x5622) as four bytes is 22 56 00 00. The count must not exceed 4, the
// size of the value.
void PutLE(std::vector<uint8_t>& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// Writes beside the target and renames at the end, so a failed write leaves an earlier file at
// path whole.
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(static_cast<const char*>(data), std::streamsize(size));
        // A stream that failed to open or write stays failed, so this one test covers all three
        // steps. The enclosing block closes the file before the rename.
        if (!file.flush())
        {
            std::remove(temporary.c_str());
            error = "cannot write '" + path + "'";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
} // namespace

bool ComposeSoundSheet(const std::string& out, const std::string& offsets, const std::vector<std::string>& contentFiles,
                       std::string& error)
{
    std::vector<int16_t> sheet;
    std::string list;
    const size_t gap = size_t(std::lround(kSoundGapSeconds * kSoundRate));
    for (const std::string& path : contentFiles)
    {
        std::vector<uint8_t> bytes;
        if (!ReadFile(path, bytes))
        {
            error = "cannot read '" + path + "'";
            return false;
        }
        // With exceptions turned off, a syntax error yields a discarded value, which is tested
        // next.
        const nlohmann::ordered_json document =
            nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (document.is_discarded() || !document.is_object() || !document["objects"].is_array())
        {
            error = "'" + path + "' is not a content file";
            return false;
        }
        for (const nlohmann::ordered_json& object : document["objects"])
        {
            if (!object.is_object() || object.value("generator", "") != "Synth")
                continue;
            const std::string name = object.value("name", "");
            std::vector<float> samples;
            if (!object.contains("arguments") || !RenderSynth(object["arguments"], samples, error))
            {
                error = "'" + path + "', sound '" + name + "': " + error;
                return false;
            }
            // A loop plays twice, so that its seam is heard; its outer ends, which meet silence here
            // and never in the game, fade over a few milliseconds.
            const bool loop = object["arguments"].is_object() && object["arguments"].value("loop", false);
            if (loop)
            {
                const size_t once = samples.size();
                samples.insert(samples.end(), samples.begin(), samples.begin() + once);
                // 22050 / 200 is 110 samples, about 5 ms; a shorter loop fades over its whole
                // length.
                const size_t fade = std::min(once, size_t(kSoundRate / 200));
                for (size_t i = 0; i < fade; ++i)
                {
                    // Rises from 0 at the outermost sample to 109/110 at the last faded one,
                    // mirrored at the other end.
                    const float gain = float(i) / float(fade);
                    samples[i] *= gain;
                    samples[samples.size() - 1 - i] *= gain;
                }
            }
            // The gap goes in before the start is taken, so the list gives the sound's own first
            // sample: after a first sound of 1 s, the second starts at 1.500.
            if (!sheet.empty())
                sheet.insert(sheet.end(), gap, 0);
            char line[256];
            std::snprintf(line, sizeof(line), "%.3f %.3f %s%s\n", double(sheet.size()) / kSoundRate,
                          double(samples.size()) / kSoundRate, name.c_str(), loop ? " (loop, twice)" : "");
            list += line;
            // Clamped before scaling, so a loud sample flattens at 32767 or -32767 instead of
            // wrapping round.
            for (float sample : samples)
                sheet.push_back(int16_t(std::lround(std::max(-1.0f, std::min(1.0f, sample)) * 32767.0f)));
        }
    }
    std::vector<uint8_t> wav;
    const uint32_t dataBytes = uint32_t(sheet.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 of the 44 header bytes count, plus the
    // samples.
    PutLE(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2); // PCM
    PutLE(wav, 1, 2); // mono
    PutLE(wav, kSoundRate, 4);
    // Bytes a second, then bytes a sample frame, then bits a sample; all three follow from 16-bit
    // mono and must change with it.
    PutLE(wav, kSoundRate * 2, 4);
    PutLE(wav, 2, 2);
    PutLE(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLE(wav, dataBytes, 4);
    for (int16_t sample : sheet)
        PutLE(wav, uint16_t(sample), 2);
    // The list is written only once the WAV is in place.
    return WriteWhole(out, wav.data(), wav.size(), error) && WriteWhole(offsets, list.data(), list.size(), error);
}

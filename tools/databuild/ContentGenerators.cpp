// The generator table. Add a generator here: one function and one row.
#include "tools/databuild/ContentGenerators.h"

#include "External/audiokit/AudioKit.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/FontContent.h"
#include "tools/databuild/MeshGenerators.h"
#include "tools/databuild/StadiumContent.h"
#include "tools/databuild/MotionContent.h"
#include "tools/databuild/PictureContent.h"
#include "tools/databuild/SynthContent.h"
#include "tools/databuild/TextureContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

using json = nlohmann::ordered_json;

namespace
{
// {"field": name, "count": n} gives the field [0, 1, ..., n - 1]: exercises the plumbing.
const uint64_t kMaxCount = 1 << 20;

// Serves content that only tests the path from arguments to fields. The exact size check refuses
// stray keys, so {"field": "m_Values", "count": 3} gives m_Values = [0, 1, 2], and adding a third
// key is an error.
bool GenerateTestSequence(const json& arguments, json& fields, std::string& error)
{
    // The is_object test has to come first because value() throws on anything that isn't an
    // object. A missing key falls back to a null json, which fails its type test, so absent and
    // mistyped arguments share one message. A negative or fractional count is not unsigned and is
    // refused too.
    if (!arguments.is_object() || !arguments.value("field", json()).is_string() ||
        !arguments.value("count", json()).is_number_unsigned() || arguments.size() != 2)
    {
        error = "expected the arguments {\"field\": name, \"count\": n}";
        return false;
    }
    const uint64_t count = arguments["count"].get<uint64_t>();
    // The limit itself, 1048576, is still accepted. A count of 0 also passes and gives an empty
    // array, because `sequence` starts as an array and not as null.
    if (count > kMaxCount)
    {
        error = "the count is above " + std::to_string(kMaxCount);
        return false;
    }
    json sequence = json::array();
    for (uint64_t i = 0; i < count; ++i)
        sequence.push_back(i);
    fields = {{arguments["field"].get<std::string>(), sequence}};
    return true;
}

// A sound clip's encoded bytes, type and format: {"wave": "sine" | "square" | "noise",
// "frequency": Hz, "seconds": s, "rate": Hz, "channels": n, "amplitude": a, "format": "wav" |
// "aiff" | "mp3" | "ogg"}; every argument is optional (sine, 440 Hz, 1 s, 44100 Hz, mono, 1.0,
// wav). The noise is a fixed linear congruential sequence, so every build is the same.
bool GenerateTone(const json& arguments, json& fields, std::string& error)
{
    // One message serves every bad argument: a wrong shape, an unknown key, a wrong type or a
    // value out of range.
    const char* const kUsage = "expected the arguments {\"wave\": sine|square|noise, \"frequency\": Hz, "
                               "\"seconds\": s, \"rate\": Hz, \"channels\": n, \"amplitude\": a, "
                               "\"format\": wav|aiff|mp3|ogg}";
    if (!arguments.is_object())
    {
        error = kUsage;
        return false;
    }
    // Every key is checked before any is read, since value() throws when a present key holds the
    // wrong type. An unknown key is refused here instead of silently leaving its default in force.
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
    {
        const std::string& key = it.key();
        const bool text = key == "wave" || key == "format";
        const bool number = key == "frequency" || key == "seconds" || key == "rate" || key == "channels" ||
                            key == "amplitude";
        if ((!text && !number) || (text && !it.value().is_string()) || (number && !it.value().is_number()))
        {
            error = kUsage;
            return false;
        }
    }
    const std::string wave = arguments.value("wave", std::string("sine"));
    const std::string format = arguments.value("format", std::string("wav"));
    const double frequency = arguments.value("frequency", 440.0);
    const double seconds = arguments.value("seconds", 1.0);
    const double amplitude = arguments.value("amplitude", 1.0);
    // A fractional number passes the type check above and is cut to an int here, so a rate of
    // 44100.7 becomes 44100.
    const int rate = arguments.value("rate", 44100);
    const int channels = arguments.value("channels", 1);
    // An unknown format name becomes 0, which the range check below refuses along with the other
    // bad values.
    const int type = format == "wav"    ? audiokit::kSoundTypeWAV
                     : format == "aiff" ? audiokit::kSoundTypeAIFF
                     : format == "mp3"  ? audiokit::kSoundTypeMPEG
                     : format == "ogg"  ? audiokit::kSoundTypeOGGVorbis
                                        : 0;
    // The floating-point tests are written as negated acceptances, so a NaN would fail them as
    // well. The bounds on seconds, rate and channels also cap the sample buffer allocated below.
    if ((wave != "sine" && wave != "square" && wave != "noise") || type == 0 || !(frequency > 0) ||
        !(seconds > 0 && seconds <= 600) || rate < 8000 || rate > 192000 || channels < 1 || channels > 8 ||
        !(amplitude >= 0 && amplitude <= 1))
    {
        error = kUsage;
        return false;
    }
    // Rounded, not truncated, so a product that lands just under a whole number keeps its last
    // frame: 0.5 s at 44100 Hz is 22050 frames.
    const uint64_t frames = uint64_t(std::llround(seconds * rate));
    std::vector<float> samples(size_t(frames) * size_t(channels));
    // The fixed starting value is what makes the noise repeat exactly from build to build.
    uint32_t seed = 12345;
    for (uint64_t i = 0; i < frames; ++i)
    {
        // The position within the current cycle, from 0 up to 1. It is computed from the frame
        // index, not summed up, so rounding errors don't accumulate. At 440 Hz and 44100 Hz, frame
        // 50 has phase 0.499 and a square wave gives 1; frame 51 has 0.509 and gives -1.
        const double phase = std::fmod(frequency * double(i) / rate, 1.0);
        double value;
        if (wave == "sine")
            value = std::sin(2.0 * 3.14159265358979323846 * phase);
        else if (wave == "square")
            value = phase < 0.5 ? 1.0 : -1.0;
        else
        {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same with
            // every compiler. The top 24 bits are scaled to -1 up to just below 1: a shifted value
            // of 8388608 gives 0.
            seed = seed * 1664525u + 1013904223u;
            value = double(seed >> 8) / double(1u << 23) - 1.0;
        }
        // Samples are interleaved and each channel gets the same value: in stereo, frame 3 fills
        // samples 6 and 7.
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] = float(amplitude * value);
    }
    std::vector<uint8_t> image;
    const int result = audiokit::EncodeSound(type, samples.data(), frames, channels, rate, &image);
    if (result != audiokit::kOK)
    {
        error = std::string("the audio kit could not encode the tone: ") + audiokit::GetErrorString(result);
        return false;
    }
    // The format and type fields are taken from the encoded bytes, not from the arguments, so they
    // describe the data stored beside them.
    audiokit::DecodedInfo info;
    audiokit::ProbeSound(image.data(), image.size(), &info);
    json data = json::array();
    for (uint8_t byte : image)
        data.push_back(byte);
    fields = {{"m_Format", info.format}, {"m_Type", info.type}, {"m_AudioData", std::move(data)}};
    return true;
}

struct NamedGenerator
{
    const char* m_Name;
    ContentGenerator m_Function;
};

// Names match exactly, including case. Should a name appear twice, the earlier row wins.
const NamedGenerator kGenerators[] = {
    {"Clip", &GenerateClip},
    {"Motion", &GenerateMotion},
    {"TestSequence", &GenerateTestSequence},
    {"solid", &GenerateSolidTexture},
    {"checker", &GenerateCheckerTexture},
    {"BorderedTile", &GenerateBorderedTileTexture},
    {"SoftSpot", &GenerateSoftSpotTexture},
    {"CrowdSheet", &stadium::GenerateCrowdSheet},
    {"Tone", &GenerateTone},
    {"Synth", &GenerateSynth},
    {"Picture", &GeneratePictureTexture},
    {"Atlas", &GenerateAtlasTexture},
    {"Box", &GenerateBoxMesh},
    {"Sphere", &GenerateSphereMesh},
    {"Capsule", &GenerateCapsuleMesh},
    {"Cylinder", &GenerateCylinderMesh},
    {"Plane", &GeneratePlaneMesh},
    {"Track", &GenerateTrackMesh},
    {"SkinnedTube", &GenerateSkinnedTubeMesh},
    {"FontAtlas", &GenerateFontAtlas},
    {"FontGlyphs", &GenerateFontGlyphs},
};
} // namespace

// The table is scanned from the top for each lookup. Callers must test for null before calling the
// result.
ContentGenerator FindContentGenerator(const std::string& name)
{
    for (const NamedGenerator& generator : kGenerators)
    {
        if (name == generator.m_Name)
            return generator.m_Function;
    }
    return nullptr;
}

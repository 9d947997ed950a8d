// SynthContent: layers rendered into one float buffer, levelled, looped or faded, then encoded.
#include "tools/databuild/SynthContent.h"

#include "External/audiokit/AudioKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using json = nlohmann::ordered_json;

namespace synth_detail
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSynthRate;
// Bounds the length of the whole sound and also the start of a layer and the start and length of a
// note, so the buffer and the loops over it stay limited in size.
constexpr double kMaxSeconds = 60.0;
constexpr double kPeak = 0.89125093813; // -1 dBFS
constexpr size_t kMaxLayers = 64;

// splitmix64: a seeded stream per layer.
class Random
{
public:
    // The same seed gives the same sequence, so a layer's sound depends on the order in which its
    // code draws numbers. An extra draw in the middle shifts the ones after it and changes the
    // result for existing data.
    explicit Random(uint64_t seed) : m_State(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly. The largest result is just below 1 and
    // never 1 itself, and the clap timing relies on that when it takes log(1 - Uniform()).
    double Uniform() { return double(Next() >> 11) / double(1ull << 53); } // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    double Signed() { return 2.0 * Uniform() - 1.0; }

private:
    uint64_t m_State;
};

// A one-pole low-pass filter that carries its last output in y. It needs one instance per signal,
// fed with consecutive samples; subtracting its output from its input gives the matching
// high-pass.
struct OnePole
{
    double y = 0;
    double Low(double x, double hz)
    {
        // For a positive cutoff a lies between 0 and 1, so y moves part of the way to x and cannot
        // overshoot it. A higher cutoff gives a larger step.
        const double a = 1.0 - std::exp(-2.0 * kPi * hz / kRate);
        y += a * (x - y);
        return y;
    }
};

// A two-pole resonator of unit peak gain at its centre.
struct Resonator
{
    // The last two outputs. They are the filter's whole memory, so one instance must not be shared
    // between signals.
    double y1 = 0, y2 = 0;
    double Run(double x, double hz, double bandwidth)
    {
        // The pole radius. It is below 1 for a positive bandwidth, so the ringing dies away; a
        // narrow bandwidth brings it nearer to 1 and the ringing lasts longer.
        const double r = std::exp(-kPi * bandwidth / kRate);
        const double a1 = 2.0 * r * std::cos(2.0 * kPi * hz / kRate), a2 = -r * r;
        const double y = (1.0 - r) * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A one-letter name with the centre frequencies, in Hz, of its three formants.
struct Vowel
{
    char name;
    double f[3];
};

// 'h' must stay last with the five vowels before it: the crowd layer picks an entry with Next() %
// 5 and so leaves 'h' out. Changing the order also changes which vowels existing seeds give.
const Vowel kVowels[] = {
    {'a', {730, 1090, 2440}}, {'e', {530, 1840, 2480}}, {'i', {300, 2200, 2950}},
    {'o', {570, 840, 2410}},  {'u', {320, 870, 2240}},  {'h', {800, 1500, 2600}},
};

// Returns a pointer into the static table, or null when the name is not exactly one known letter.
// RenderLayer turns null into an error before it uses the vowel.
const Vowel* FindVowel(const std::string& name)
{
    for (const Vowel& vowel : kVowels)
        if (name.size() == 1 && name[0] == vowel.name)
            return &vowel;
    return nullptr;
}

// A level curve of (seconds, level) points joined by straight lines. Times must rise strictly,
// which RenderLayer checks while reading them, as At divides by the gap between neighbours.
// Without points the level is 1; outside the points the nearest end's level holds.
struct Envelope
{
    std::vector<std::pair<double, double>> points;
    double At(double t) const
    {
        if (points.empty())
            return 1.0;
        if (t <= points.front().first)
            return points.front().second;
        // Finds the first point later than t, so the one before it is at or before t. With points
        // (0, 0) and (0.1, 1), t = 0.025 gives 0.25.
        for (size_t i = 1; i < points.size(); ++i)
            if (t < points[i].first)
            {
                const auto& a = points[i - 1];
                const auto& b = points[i];
                return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
            }
        return points.back().second;
    }
};

// Takes a phase in cycles, from 0 up to but not including 1, and returns -1 to 1. A name it does
// not know falls through to the sine, so callers check with IsWave first. The triangle runs from
// -1 at phase 0 through 0 at 0.25 to 1 at 0.5 and back down.
double Wave(const std::string& wave, double phase)
{
    if (wave == "square")
        return phase < 0.5 ? 1.0 : -1.0;
    if (wave == "saw")
        return 2.0 * phase - 1.0;
    if (wave == "triangle")
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    return std::sin(2.0 * kPi * phase);
}

// Must list the same names as Wave, or a new shape is refused here or silently played as a sine
// there.
bool IsWave(const std::string& wave)
{
    return wave == "sine" || wave == "square" || wave == "saw" || wave == "triangle";
}

// A glottal pulse train through three formants; the pitch and the vowel glide over `seconds`.
struct VoiceState
{
    double phase = 0;
    double previous = 0;
    Resonator formants[3];
    Resonator breathFormant;
    // Makes one sample per call and must be called for consecutive samples. The caller passes the
    // noise in, so the draws stay in the layer's own random stream; formants3 holds three centres
    // in Hz and may change from call to call.
    double Run(double f0, const double* formants3, double breath, double noise)
    {
        phase += f0 / kRate;
        // Wrapping by whole cycles keeps the pulse shape continuous while f0 changes.
        phase -= std::floor(phase);
        const double open = 0.6;
        // A sine-squared hump fills the first 0.6 of the cycle and the rest is silent: phase 0.15
        // gives 0.5, phase 0.3 the peak of 1, and from 0.6 on it is 0.
        const double pulse = phase < open ? std::pow(std::sin(kPi * phase / open), 2.0) : 0.0;
        const double source = (pulse - previous) * 8.0 + breath * noise; // a differentiated pulse: brighter
        previous = pulse;
        double out = 0;
        const double gains[3] = {1.0, 0.6, 0.3};
        for (int k = 0; k < 3; ++k)
            out += gains[k] * formants[k].Run(source, formants3[k], 60.0 + 20.0 * k);
        return out;
    }
};

// Reads "pitch" as two factors on the base frequency, not as Hz: [1, 1.5] takes voice A from 120
// to 180 Hz. Without the key both are 1. Both must lie strictly between 0.1 and 10, and the
// outputs may already be changed when it returns false.
bool ReadPitch(const json& layer, double& from, double& to)
{
    from = to = 1.0;
    if (!layer.contains("pitch"))
        return true;
    const json& p = layer["pitch"];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return false;
    from = p[0].get<double>();
    to = p[1].get<double>();
    return from > 0.1 && from < 10 && to > 0.1 && to < 10;
}

// Adds one layer to what mix already holds; the size of mix decides how long the layer can run.
// The first key found in the order noise, tone, voice, crowd, claps, notes selects the kind, and
// later ones are ignored. On failure some samples may already be added, so the caller must drop
// the mix.
bool RenderLayer(const json& layer, uint64_t seed, std::vector<double>& mix, std::string& error)
{
    // The first value() has a json default, so a wrong type can be tested without a throw; the
    // typed call runs only for a number. Anything else becomes -1, which the range check below
    // refuses. The other settings are read in the same way.
    const double gain = layer.value("gain", json(1.0)).is_number() ? layer.value("gain", 1.0) : -1.0;
    const double start = layer.value("start", json(0.0)).is_number() ? layer.value("start", 0.0) : -1.0;
    if (!(gain >= 0 && gain <= 100) || !(start >= 0 && start <= kMaxSeconds))
    {
        error = "\"gain\" and \"start\" must be numbers (0..100, 0..60 s)";
        return false;
    }
    Envelope envelope;
    if (layer.contains("envelope"))
    {
        const json& list = layer["envelope"];
        bool good = list.is_array() && !list.empty() && list.size() <= 1024;
        for (size_t i = 0; good && i < list.size(); ++i)
        {
            good = list[i].is_array() && list[i].size() == 2 && list[i][0].is_number() && list[i][1].is_number();
            if (good)
            {
                envelope.points.push_back({list[i][0].get<double>(), list[i][1].get<double>()});
                // Equal times are refused as well as falling ones, since two points at one time
                // would make At divide by zero.
                good = std::isfinite(envelope.points.back().first) && std::isfinite(envelope.points.back().second) &&
                       (i == 0 || envelope.points[i].first > envelope.points[i - 1].first);
            }
        }
        if (!good)
        {
            error = "\"envelope\" is [[time, level], ...] with rising times";
            return false;
        }
    }
    Random random(seed);
    const size_t first = size_t(std::llround(start * kRate));
    // Samples left from the layer's start to the end of the buffer, including a loop's overrun. It
    // is 0 when the start is at or past the end, and the loops below then add nothing.
    const size_t count = mix.size() > first ? mix.size() - first : 0;
    // The one place where layers write to the mix. The index and the envelope's time both count
    // from the layer's start, not the sound's, and i must be below count because nothing checks it
    // here.
    auto add = [&](size_t i, double value)
    {
        const double t = double(i) / kRate;
        mix[first + i] += gain * envelope.At(t) * value;
    };
    auto whiteNoise = [&]() { return random.Signed(); };

    if (layer.contains("noise"))
    {
        const std::string colour = layer["noise"].is_string() ? layer["noise"].get<std::string>() : "";
        const double low = layer.value("lowpass", json(0.0)).is_number() ? layer.value("lowpass", 0.0) : -1.0;
        const double high = layer.value("highpass", json(0.0)).is_number() ? layer.value("highpass", 0.0) : -1.0;
        // A cutoff of 0 means that filter is off. Others must stay below half the sample rate.
        if ((colour != "white" && colour != "pink" && colour != "brown") || low < 0 || high < 0 || low >= kRate / 2 ||
            high >= kRate / 2)
        {
            error = "a noise layer is {\"noise\": white|pink|brown, \"lowpass\": Hz, \"highpass\": Hz}";
            return false;
        }
        double b0 = 0, b1 = 0, b2 = 0, brown = 0;
        OnePole lp1, lp2, hp1, hp2;
        for (size_t i = 0; i < count; ++i)
        {
            const double w = whiteNoise();
            double x = w;
            if (colour == "pink")
            {
                // Three leaky sums with slow, medium and fast decay, plus a little of the raw
                // noise, approximate pink noise's fall of 3 dB per octave.
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                x = (b0 + b1 + b2 + w * 0.1848) * 0.25;
            }
            else if (colour == "brown")
            {
                // A running sum that leaks 0.5 % per sample. The leak keeps it bounded: with w
                // within -1 to 1 it cannot pass 0.1 / 0.005 = 20.
                brown = 0.995 * brown + 0.1 * w;
                x = brown;
            }
            // Two passes with separate state give a steeper slope than one.
            if (low > 0)
                x = lp2.Low(lp1.Low(x, low), low);
            if (high > 0)
            {
                // Each pass takes away what its low-pass keeps, leaving the part above the cutoff.
                const double a = hp1.Low(x, high);
                x -= a;
                x -= hp2.Low(x, high);
            }
            add(i, x);
        }
        return true;
    }
    if (layer.contains("tone"))
    {
        // Without "to" the tone ends at the frequency it starts at, so the pitch is steady.
        const json& to = layer.value("to", layer["tone"]);
        const std::string wave =
            layer.value("wave", json("sine")).is_string() ? layer.value("wave", std::string("sine")) : "";
        // The time the glide takes, not the length of the tone. By default it is the rest of the
        // buffer.
        const double seconds = layer.value("seconds", json(double(count) / kRate)).is_number()
                                   ? layer.value("seconds", double(count) / kRate)
                                   : -1.0;
        if (!layer["tone"].is_number() || !to.is_number() || !IsWave(wave) || !(layer["tone"].get<double>() > 0) ||
            !(to.get<double>() > 0) || layer["tone"].get<double>() > kRate / 2 || to.get<double>() > kRate / 2 ||
            !(seconds > 0))
        {
            error = "a tone layer is {\"tone\": Hz, \"to\": Hz (up to 11025), \"wave\": sine|triangle|square|saw, "
                    "\"seconds\"}";
            return false;
        }
        const double f0 = layer["tone"].get<double>(), f1 = to.get<double>();
        double phase = 0;
        for (size_t i = 0; i < count; ++i)
        {
            // Stops at 1, so after "seconds" the tone goes on at its end frequency until the
            // buffer ends.
            const double t = std::min(1.0, double(i) / kRate / seconds);
            // The glide is even in musical pitch, not in Hz: from 220 to 880 Hz it passes 440 at
            // the halfway point. Summing the phase, rather than computing it from time, keeps the
            // wave free of jumps as the frequency moves.
            phase += (f0 * std::pow(f1 / f0, t)) / kRate;
            phase -= std::floor(phase);
            add(i, Wave(wave, phase));
        }
        return true;
    }
    if (layer.contains("voice"))
    {
        const std::string who = layer["voice"].is_string() ? layer["voice"].get<std::string>() : "";
        const Vowel* from =
            FindVowel(layer.value("vowel", json("a")).is_string() ? layer.value("vowel", std::string("a")) : "");
        const Vowel* to =
            layer.contains("to") && layer["to"].is_string() ? FindVowel(layer["to"].get<std::string>()) : from;
        const double breath = layer.value("breath", json(0.05)).is_number() ? layer.value("breath", 0.05) : -1.0;
        double p0 = 1, p1 = 1;
        if ((who != "A" && who != "B") || from == nullptr || to == nullptr || !(breath >= 0 && breath <= 1) ||
            !ReadPitch(layer, p0, p1))
        {
            error = "a voice layer is {\"voice\": A|B, \"vowel\": a|e|i|o|u|h, \"to\": vowel, \"pitch\": [from, to], "
                    "\"breath\": 0..1}";
            return false;
        }
        const double base = who == "A" ? 120.0 : 220.0;
        const double scale = who == "A" ? 1.0 : 1.15; // the higher voice's shorter tract
        // The vowel and pitch glides end with the envelope's last point, or with the buffer if
        // there is no envelope. With a last point at 0.8 s, t is 0.5 at 0.4 s.
        const double length = envelope.points.empty() ? double(count) / kRate : envelope.points.back().first;
        VoiceState voice;
        OnePole breathLow;
        for (size_t i = 0; i < count; ++i)
        {
            // The lower limit on length avoids a division by zero when the only envelope point is
            // at time 0.
            const double t = std::clamp(double(i) / kRate / std::max(length, 1e-3), 0.0, 1.0);
            double formants[3];
            for (int k = 0; k < 3; ++k)
                formants[k] = scale * (from->f[k] + (to->f[k] - from->f[k]) * t);
            // A vibrato of 1.2 % at 5.5 Hz: 120 Hz moves between about 118.6 and 121.4.
            const double vibrato = 1.0 + 0.012 * std::sin(2.0 * kPi * 5.5 * double(i) / kRate);
            const double f0 = base * (p0 + (p1 - p0) * t) * vibrato;
            // Only a layer that both starts and ends on 'h' is whispered. A glide between 'h' and
            // a vowel has pulses throughout.
            const double voiced = from->name == 'h' && to->name == 'h' ? 0.0 : 1.0;
            const double noise = breathLow.Low(whiteNoise(), 4000.0);
            voice.previous = voiced > 0 ? voice.previous : 0.0;
            // The whispered branch skips the pulse source and sends the noise straight through the
            // first two formants, with much wider bandwidths.
            double sample = voiced > 0 ? voice.Run(f0, formants, breath, noise)
                                       : voice.formants[0].Run(noise, formants[0], 300) +
                                             0.7 * voice.formants[1].Run(noise, formants[1], 400);
            add(i, sample);
        }
        return true;
    }
    if (layer.contains("crowd"))
    {
        const json& voices = layer["crowd"];
        const Vowel* vowel =
            FindVowel(layer.value("vowel", json("a")).is_string() ? layer.value("vowel", std::string("a")) : "");
        const double swell = layer.value("swell", json(0.3)).is_number() ? layer.value("swell", 0.3) : -1.0;
        double p0 = 1, p1 = 1;
        if (!voices.is_number_integer() || voices.get<int64_t>() < 0 || voices.get<int64_t>() > 64 ||
            vowel == nullptr || !(swell >= 0 && swell < 20) || !ReadPitch(layer, p0, p1))
        {
            error = "a crowd layer is {\"crowd\": voices (0..64), \"vowel\", \"pitch\": [from, to], \"swell\": Hz}";
            return false;
        }
        // One voice of the crowd with its own filter state. rate is how often its level swings per
        // second and phase is where in that swing it starts, in cycles.
        struct Member
        {
            VoiceState voice;
            double f0, rate, phase, level, formants[3];
        };
        std::vector<Member> members(size_t(voices.get<int>()));
        for (Member& m : members)
        {
            m.f0 = random.Range(100.0, 280.0);
            m.rate = random.Range(0.15, 0.9);
            m.phase = random.Uniform();
            m.level = random.Range(0.4, 1.0);
            // About 60 % of the members take the layer's vowel; the others draw one of the five at
            // random, which may be the same one.
            const Vowel& own = random.Uniform() < 0.6 ? *vowel : kVowels[random.Next() % 5];
            const double scale = random.Range(0.9, 1.2);
            for (int k = 0; k < 3; ++k)
                m.formants[k] = own.f[k] * scale;
        }
        const double length = envelope.points.empty() ? double(count) / kRate : envelope.points.back().first;
        OnePole murmurLow1, murmurLow2, murmurHigh;
        for (size_t i = 0; i < count; ++i)
        {
            const double time = double(i) / kRate;
            const double t = std::clamp(time / std::max(length, 1e-3), 0.0, 1.0);
            const double pitch = p0 + (p1 - p0) * t;
            double sum = 0;
            for (Member& m : members)
            {
                // Each member swells between 0.1 and 1.0 of its own level at its own rate, so the
                // voices come and go at different times.
                const double level = m.level * (0.55 + 0.45 * std::sin(2.0 * kPi * (m.rate * time + m.phase)));
                sum += level * m.voice.Run(m.f0 * pitch, m.formants, 0.2, whiteNoise());
            }
            // Noise kept roughly between 250 and 1800 Hz, the bed under the voices. It is there
            // even with "crowd": 0, which therefore gives a murmur alone.
            double murmur = murmurLow2.Low(murmurLow1.Low(whiteNoise(), 1800.0), 1800.0);
            murmur -= murmurHigh.Low(murmur, 250.0);
            // Moves the whole crowd between 0.75 and 1.25 of its level. A swell of 0 leaves the
            // factor at 1.
            const double breathing = 1.0 + 0.25 * std::sin(2.0 * kPi * swell * time);
            // Unrelated voices add up in power, so dividing by the square root of their number
            // keeps the level similar: 16 voices are divided by 4. The minimum of 1 covers a crowd
            // with no voices.
            add(i, breathing * (sum / std::sqrt(std::max<size_t>(members.size(), 1)) * 0.5 + murmur * 2.0));
        }
        return true;
    }
    if (layer.contains("claps"))
    {
        const json& rate = layer["claps"];
        if (!rate.is_number() || !(rate.get<double>() > 0) || rate.get<double>() > 200)
        {
            error = "a clapping layer is {\"claps\": per second (up to 200)}";
            return false;
        }
        // Its size limits a clap to 50 ms. Even the slowest decay, 15 ms, has fallen to about
        // 0.036 by then.
        std::vector<double> burst(size_t(0.05 * kRate));
        // The first clap falls at random within one average gap, so the layer does not have to
        // open with a clap.
        double time = random.Range(0.0, 1.0 / rate.get<double>());
        const double total = double(count) / kRate;
        while (time < total)
        {
            const double centre = random.Range(900.0, 2200.0), decay = random.Range(0.006, 0.015),
                         level = random.Range(0.5, 1.0);
            // A new resonator for each clap, so no ringing carries over from the one before. Claps
            // that overlap simply add up in the mix.
            Resonator body;
            const size_t at = size_t(time * kRate);
            for (size_t k = 0; k < burst.size() && at + k < count; ++k)
            {
                const double s = double(k) / kRate;
                const double attack = std::min(1.0, s / 0.0008);
                add(at + k, level * attack * std::exp(-s / decay) * body.Run(whiteNoise(), centre, 900.0) * 4.0);
            }
            // Exponential gaps with a mean of 1 / rate make the claps fall independently of each
            // other. At 10 per second, a draw of 0.5 gives a gap of 0.069 s.
            time += -std::log(1.0 - random.Uniform()) / rate.get<double>();
        }
        return true;
    }
    if (layer.contains("notes"))
    {
        const json& notes = layer["notes"];
        const std::string wave =
            layer.value("wave", json("triangle")).is_string() ? layer.value("wave", std::string("triangle")) : "";
        const double decay = layer.value("decay", json(0.6)).is_number() ? layer.value("decay", 0.6) : -1.0;
        bool good = notes.is_array() && notes.size() <= 4096 && IsWave(wave) && decay > 0;
        // Checks and renders in the same pass, so the notes ahead of a bad one are already in the
        // mix when the layer fails.
        for (size_t n = 0; good && n < notes.size(); ++n)
        {
            const json& note = notes[n];
            good = note.is_array() && note.size() == 3 && note[0].is_number() && note[1].is_number() &&
                   note[2].is_number() && note[0].get<double>() >= 0 && note[1].get<double>() > 0 &&
                   note[2].get<double>() >= 0 && note[2].get<double>() <= 127 && note[0].get<double>() <= kMaxSeconds &&
                   note[1].get<double>() <= kMaxSeconds;
            if (!good)
                break;
            // Equal temperament with note 69 at 440 Hz: 81 gives 880 Hz and 60 about 261.6.
            // Fractions are accepted and give pitches between the keys.
            const double hz = 440.0 * std::pow(2.0, (note[2].get<double>() - 69.0) / 12.0);
            const size_t at = size_t(note[0].get<double>() * kRate);
            const double length = note[1].get<double>();
            // The extra 50 ms hold the release after the note's length. Without them the note
            // would stop abruptly with a click.
            const size_t span = size_t((length + 0.05) * kRate);
            double phase = 0;
            // A note that runs past the buffer's end is cut there, and one that starts beyond it
            // adds nothing.
            for (size_t k = 0; k < span && at + k < count; ++k)
            {
                const double s = double(k) / kRate;
                const double attack = std::min(1.0, s / 0.005);
                // Full level until the note's length is reached, then a straight line down to 0
                // over the extra 50 ms. The exponential decay runs on underneath from the note's
                // start.
                const double release = s < length ? 1.0 : std::max(0.0, 1.0 - (s - length) / 0.05);
                phase += hz / kRate;
                phase -= std::floor(phase);
                add(at + k, attack * release * std::exp(-s / decay) * Wave(wave, phase));
            }
        }
        if (!good)
        {
            error = "a note layer is {\"notes\": [[start, length, midi], ...], \"wave\", \"decay\": s}";
            return false;
        }
        return true;
    }
    error = "a layer is noise, tone, voice, crowd, claps or notes";
    return false;
}
} // namespace synth_detail

// Checks the arguments, adds the layers into one buffer in doubles, joins or fades the ends and
// scales the peak. samples is written only after everything else has succeeded; on failure error
// says why.
bool RenderSynth(const json& arguments, std::vector<float>& samples, std::string& error)
{
    const char* const kUsage =
        "expected the arguments {\"seconds\": s, \"seed\": n, \"loop\": bool, \"layers\": [...]}";
    if (!arguments.is_object() || !arguments.value("seconds", json()).is_number() ||
        !arguments.value("seed", json(0)).is_number_integer() || arguments.value("seed", json(0)).get<int64_t>() < 0 ||
        !arguments.value("loop", json(false)).is_boolean() || !arguments.value("layers", json()).is_array())
    {
        error = kUsage;
        return false;
    }
    // Unknown keys are refused, so a misspelt "loop" is an error instead of a sound that does not
    // loop.
    for (json::const_iterator it = arguments.begin(); it != arguments.end(); ++it)
        if (it.key() != "seconds" && it.key() != "seed" && it.key() != "loop" && it.key() != "layers")
        {
            error = kUsage;
            return false;
        }
    const double seconds = arguments["seconds"].get<double>();
    const json& layers = arguments["layers"];
    const bool loop = arguments.value("loop", false);
    if (!(seconds >= 0.01 && seconds <= synth_detail::kMaxSeconds) || layers.empty() ||
        layers.size() > synth_detail::kMaxLayers)
    {
        error = "a sound lasts 0.01 to 60 s and has 1 to 64 layers";
        return false;
    }
    const uint64_t seed = uint64_t(arguments.value("seed", json(0)).get<int64_t>());
    const size_t frames = size_t(std::llround(seconds * synth_detail::kRate));
    // A loop renders a search window and a cross-fade beyond its end.
    const size_t search = loop ? size_t(0.05 * synth_detail::kRate) : 0;
    // Half a second, or a quarter of the sound if that is shorter. A 1 s loop fades over 0.25 s
    // and, with the 0.05 s search window, renders 1.3 s.
    const size_t fade = loop ? std::min(size_t(0.5 * synth_detail::kRate), frames / 4) : 0;
    // Large enough for the last read of the cross-fade, at best + frames + i, with best below
    // search and i below fade.
    std::vector<double> mix(frames + search + fade, 0.0);
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (!layers[i].is_object())
        {
            error = "layers[" + std::to_string(i) + "]: a layer is an object";
            return false;
        }
        std::string problem;
        // The index is part of the seed, so two noise layers in one sound differ, and moving a
        // layer changes its noise. The unsigned arithmetic wraps, which is harmless here.
        if (!synth_detail::RenderLayer(layers[i], seed * 0x100000001B3ull + i * 0x9E3779B97F4A7C15ull + 1, mix,
                                       problem))
        {
            error = "layers[" + std::to_string(i) + "]: " + problem;
            return false;
        }
    }
    std::vector<double> out(frames);
    if (loop)
    {
        // Starts where the signal barely moves across the seam, then fades the overrun into the
        // start: the last sample leads into the first as neighbours do.
        size_t best = 0;
        double bestStep = 1e300;
        for (size_t s = 0; s < search; ++s)
        {
            // The step that will be heard at the seam if the loop starts at s: from the sample
            // that becomes the last to the one that follows it in the mix.
            const double step = std::fabs(mix[s + frames] - mix[s + frames - 1]);
            if (step < bestStep)
            {
                bestStep = step;
                best = s;
            }
        }
        for (size_t i = 0; i < frames; ++i)
            out[i] = mix[best + i];
        // At i = 0 the weight is 0, so out[0] is mix[best + frames], the direct successor of the
        // last sample, mix[best + frames - 1]. The weights then move over to the loop's own start.
        // As fade is at most a quarter of frames, the end stays untouched.
        for (size_t i = 0; i < fade; ++i)
        {
            const double w = double(i) / double(fade);
            out[i] = w * mix[best + i] + (1.0 - w) * mix[best + frames + i];
        }
    }
    else
    {
        std::copy(mix.begin(), mix.begin() + ptrdiff_t(frames), out.begin());
        // Short ramps, 3 ms in and 20 ms out, bring the first and last samples to 0 so the sound
        // does not click. The quarter limit keeps them apart in short sounds: at 10 ms each is 2.5
        // ms.
        const size_t in = std::min(frames / 4, size_t(0.003 * synth_detail::kRate)),
                     tail = std::min(frames / 4, size_t(0.02 * synth_detail::kRate));
        for (size_t i = 0; i < in; ++i)
            out[i] *= double(i) / double(in);
        for (size_t i = 0; i < tail; ++i)
            out[frames - 1 - i] *= double(i) / double(tail);
    }
    double peak = 0;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    // Scaling divides by the peak, so a buffer with next to nothing in it is refused here instead
    // of being blown up. An infinite peak ends here too, with the same message.
    if (!(peak > 1e-9) || !std::isfinite(peak))
    {
        error = "the sound is silent";
        return false;
    }
    samples.resize(frames);
    // Brings the loudest sample to kPeak whatever the layers added up to: a peak of 2.0 scales by
    // about 0.446. A layer's gain therefore only matters relative to the other layers, and a
    // single layer sounds equally loud at any gain above the silence limit.
    for (size_t i = 0; i < frames; ++i)
        samples[i] = float(out[i] * synth_detail::kPeak / peak);
    return true;
}

// Renders the samples, encodes them as a mono WAV in memory and stores the bytes with their format
// in fields. fields is left alone on failure and replaced as a whole on success.
bool GenerateSynth(const json& arguments, json& fields, std::string& error)
{
    std::vector<float> samples;
    if (!RenderSynth(arguments, samples, error))
        return false;
    std::vector<uint8_t> image;
    const int result =
        audiokit::EncodeSound(audiokit::kSoundTypeWAV, samples.data(), samples.size(), 1, kSynthRate, &image);
    if (result != audiokit::kOK)
    {
        error = std::string("the audio kit could not encode the sound: ") + audiokit::GetErrorString(result);
        return false;
    }
    audiokit::DecodedInfo info;
    // The format and type stored below are read back from the encoded bytes, so they describe what
    // was really written.
    audiokit::ProbeSound(image.data(), image.size(), &info);
    // The bytes go in as an array of numbers, one element per byte of the encoded file.
    json data = json::array();
    for (uint8_t byte : image)
        data.push_back(byte);
    fields = {{"m_Format", info.format}, {"m_Type", info.type}, {"m_AudioData", std::move(data)}};
    return true;
}

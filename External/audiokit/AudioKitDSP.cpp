// The audio kit's signal processors. Run by the mixer under the DSP lock; parameters change under
// the same lock, between blocks.
#include "External/audiokit/AudioKitDSP.h"

#include <algorithm>
#include <cmath>

namespace audiokit
{
namespace
{
const double kPi = 3.14159265358979323846;

// Turns hundredths of a decibel into a linear gain: 0 gives 1, -2000 gives 0.1 and -10000 gives
// 0.00001, which is very quiet but not zero.
float Level(float millibels)
{
    return float(std::pow(10.0, double(millibels) / 2000.0));
}

// The coefficient of a one-pole low-pass at `frequency`.
float OnePole(double frequency, double sampleRate)
{
    // The frequency is held to half the sample rate. At 44100 Hz, 5000 Hz gives about 0.51, and
    // the cap itself about 0.96, so the result stays below 1.
    return float(1.0 - std::exp(-2.0 * kPi * std::min(frequency, sampleRate * 0.5) / sampleRate));
}

class BiquadProcessor : public UnitProcessor
{
public:
    BiquadProcessor(bool highPass, int sampleRate) : m_HighPass(highPass), m_SampleRate(sampleRate) {}
    void SetParameters(const float* p) override
    {
        // The high-pass reads its cutoff and resonance through the low-pass indices, so both types
        // must keep the same parameter layout. m_State is left alone, which lets the signal run on
        // through a parameter change.
        m_Coefficients = m_HighPass ? MakeHighPass(p[kLowPassCutoff], p[kLowPassResonance], m_SampleRate)
                                    : MakeLowPass(p[kLowPassCutoff], p[kLowPassResonance], m_SampleRate);
    }
    void Process(float* interleaved, unsigned frames) override
    {
        ProcessBiquadStereo(m_Coefficients, m_State, interleaved, frames);
    }

private:
    bool m_HighPass;
    double m_SampleRate;
    // These values copy input to output, so the unit is transparent until SetParameters is called.
    BiquadCoefficients m_Coefficients = {1, 0, 0, 0, 0};
    BiquadState m_State;
};

class EchoProcessor : public UnitProcessor
{
public:
    // SetParameters must run before the first Process: until then the ring is empty and there is
    // no frame to read.
    explicit EchoProcessor(int sampleRate) : m_SampleRate(sampleRate) {}
    void SetParameters(const float* p) override
    {
        // Milliseconds to whole frames: 500 ms at 48000 Hz is 24000. The floor of one frame keeps
        // the ring from being empty.
        const size_t length = std::max<size_t>(1, size_t(std::lround(double(p[kEchoDelay]) * m_SampleRate / 1000.0)));
        // The ring is cleared only when the frame count really changes, so altering the decay or
        // the mix leaves running echoes intact.
        if (length != m_Length)
        {
            // A new delay starts from silence.
            m_Length = length;
            m_Line.assign(length * 2, 0.0f);
            m_Position = 0;
        }
        m_Decay = p[kEchoDecayRatio];
        m_Dry = p[kEchoDryMix];
        m_Wet = p[kEchoWetMix];
    }
    void Process(float* interleaved, unsigned frames) override
    {
        for (unsigned i = 0; i < frames; ++i)
        {
            // The ring is exactly one delay long, so the frame about to be overwritten is the one
            // written m_Length frames ago. That is why the echo is read before the new value is
            // stored.
            float* line = &m_Line[m_Position * 2];
            for (int side = 0; side < 2; ++side)
            {
                const float x = interleaved[size_t(i) * 2 + size_t(side)];
                const float echo = line[side];
                // Storing the echo along with the input makes it repeat: with decay 0.5 a single 1
                // comes back as 1, 0.5 and 0.25 after one, two and three delays.
                line[side] = x + m_Decay * echo;
                interleaved[size_t(i) * 2 + size_t(side)] = m_Dry * x + m_Wet * echo;
            }
            if (++m_Position == m_Length)
                m_Position = 0;
        }
    }

private:
    double m_SampleRate;
    std::vector<float> m_Line; // m_Length stereo frames, a ring
    size_t m_Length = 0;
    size_t m_Position = 0;
    float m_Decay = 0, m_Dry = 1, m_Wet = 1;
};

class DistortionProcessor : public UnitProcessor
{
public:
    void SetParameters(const float* p) override
    {
        // The cap keeps the division below away from zero and limits the drive to 198. A level of
        // 0.5 gives a drive of 2.
        const float level = std::min(p[kDistortionLevel], 0.99f);
        m_Drive = 2.0f * level / (1.0f - level);
    }
    void Process(float* interleaved, unsigned frames) override
    {
        // A soft clip; drive 0 is the identity.
        if (m_Drive == 0.0f)
            return;
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
        {
            const float x = interleaved[i];
            // Full scale maps to itself whatever the drive, while quieter samples are raised: with
            // drive 2, 1 stays 1 and 0.5 becomes 1.5 / 2 = 0.75.
            interleaved[i] = (1.0f + m_Drive) * x / (1.0f + m_Drive * std::fabs(x));
        }
    }

private:
    float m_Drive = 0;
};

class ChorusProcessor : public UnitProcessor
{
public:
    explicit ChorusProcessor(int sampleRate) : m_SampleRate(sampleRate)
    {
        // Room for the longest delay swung fully by the depth.
        m_Size = size_t(std::ceil(2.0 * 100.0 * sampleRate / 1000.0)) + 4;
        m_Line.assign(m_Size * 2, 0.0f);
    }
    void SetParameters(const float* p) override
    {
        m_Dry = p[kChorusDryMix];
        m_Wet[0] = p[kChorusWetMix1];
        m_Wet[1] = p[kChorusWetMix2];
        m_Wet[2] = p[kChorusWetMix3];
        m_Delay = double(p[kChorusDelay]) * m_SampleRate / 1000.0;
        // The phase advance per frame in radians; 0.8 Hz at 48000 Hz is about 0.000105.
        m_PhaseStep = 2.0 * kPi * double(p[kChorusRate]) / m_SampleRate;
        m_Depth = p[kChorusDepth];
        m_Feedback = p[kChorusFeedback];
    }
    void Process(float* interleaved, unsigned frames) override
    {
        for (unsigned i = 0; i < frames; ++i)
        {
            // The three taps swing around the delay a third of a cycle apart.
            float taps[3][2];
            for (int k = 0; k < 3; ++k)
            {
                double delay = m_Delay;
                // With depth 0 all three taps read the same delay. With depth 0.5 a 40 ms delay
                // swings between 20 and 60 ms.
                if (m_Depth != 0.0f)
                    delay *= 1.0 + double(m_Depth) * std::sin(m_Phase + double(k) * 2.0 * kPi / 3.0);
                // The current frame is written only after the taps are read, so the newest usable
                // frame is one back. At a delay of 1.5 the two frames read are two back and one
                // back; at exactly 1 the fraction is 0 and the unwritten frame is not used.
                delay = std::min(std::max(delay, 1.0), double(m_Size - 2));
                // Adding the ring size keeps the value positive when the delay reaches back past
                // the start of the ring.
                const double read = double(m_Write) + double(m_Size) - delay;
                const size_t a = size_t(read) % m_Size, b = (a + 1) % m_Size;
                const float fraction = float(read - std::floor(read));
                for (int side = 0; side < 2; ++side)
                {
                    const float va = m_Line[a * 2 + size_t(side)], vb = m_Line[b * 2 + size_t(side)];
                    taps[k][side] = fraction == 0.0f ? va : va + (vb - va) * fraction;
                }
            }
            for (int side = 0; side < 2; ++side)
            {
                float& sample = interleaved[size_t(i) * 2 + size_t(side)];
                const float x = sample;
                // Only the first tap feeds back. Both sides use taps read before this write, so
                // the order of the sides does not matter.
                m_Line[m_Write * 2 + size_t(side)] = x + m_Feedback * taps[0][side];
                sample = m_Dry * x + m_Wet[0] * taps[0][side] + m_Wet[1] * taps[1][side] + m_Wet[2] * taps[2][side];
            }
            m_Write = (m_Write + 1) % m_Size;
            m_Phase += m_PhaseStep;
            // Keeps the phase small, so the sine does not lose precision over a long run. One
            // subtraction is enough because a step is far less than a full cycle.
            if (m_Phase > 2.0 * kPi)
                m_Phase -= 2.0 * kPi;
        }
    }

private:
    double m_SampleRate;
    std::vector<float> m_Line; // stereo frames, a ring
    size_t m_Size = 0;
    size_t m_Write = 0;
    double m_Phase = 0, m_PhaseStep = 0, m_Delay = 0;
    float m_Dry = 1, m_Wet[3] = {0, 0, 0}, m_Depth = 0, m_Feedback = 0;
};

class SFXReverbProcessor : public UnitProcessor
{
public:
    explicit SFXReverbProcessor(int sampleRate) : m_Core(sampleRate) {}
    void SetParameters(const float* p) override
    {
        ReverbSettings s;
        s.room = p[kReverbRoom];
        s.roomHF = p[kReverbRoomHF];
        s.roomLF = p[kReverbRoomLF];
        s.decayTime = p[kReverbDecayTime];
        s.decayHFRatio = p[kReverbDecayHFRatio];
        s.reflections = p[kReverbReflectionsLevel];
        s.reflectionsDelay = p[kReverbReflectionsDelay];
        s.reverb = p[kReverbReverbLevel];
        s.reverbDelay = p[kReverbReverbDelay];
        s.hfReference = p[kReverbHFReference];
        s.lfReference = p[kReverbLFReference];
        s.diffusion = p[kReverbDiffusion];
        s.density = p[kReverbDensity];
        m_Core.Configure(s);
        // The dry level stays out of the core, which only adds the reverberated part to its
        // output.
        m_Dry = Level(p[kReverbDryLevel]);
    }
    void Process(float* interleaved, unsigned frames) override
    {
        // The dry gain below is applied in place, so the reverb needs its own copy of the input;
        // otherwise turning down the dry level would turn down the reverb as well. As a member,
        // the buffer can reuse its memory from block to block.
        m_Input.assign(interleaved, interleaved + size_t(frames) * 2);
        for (size_t i = 0; i < m_Input.size(); ++i)
            interleaved[i] *= m_Dry;
        m_Core.Process(m_Input.data(), 1.0f, interleaved, frames);
    }

private:
    ReverbCore m_Core;
    std::vector<float> m_Input;
    float m_Dry = 1;
};
} // namespace

// Knows the same six types as MakeUnitProcessor, so a new type has to be added to both switches.
// For an unknown type it returns false and leaves *ranges untouched.
bool GetParameterRanges(int type, int sampleRate, std::vector<ParameterRange>* ranges)
{
    const float nyquist = float(sampleRate) * 0.5f - 1.0f; // the cutoff stays below half the rate
    switch (type)
    {
    case kDSPTypeLowPass:
    case kDSPTypeHighPass:
        *ranges = {{10, nyquist, 5000}, {1, 10, 1}};
        return true;
    case kDSPTypeEcho:
        *ranges = {{10, 5000, 500}, {0, 1, 0.5f}, {0, 16, 0}, {0, 1, 1}, {0, 1, 1}};
        return true;
    case kDSPTypeDistortion:
        *ranges = {{0, 1, 0.5f}};
        return true;
    // The 100 in the fifth range matches the 100 ms ChorusProcessor sizes its ring for. Raise both
    // together, or the clamp there will cut the longer swings short.
    case kDSPTypeChorus:
        *ranges = {{0, 1, 0.5f}, {0, 1, 0.5f}, {0, 1, 0.5f}, {0, 1, 0.5f},
                   {0.1f, 100, 40}, {0, 20, 0.8f}, {0, 1, 0.03f}, {0, 1, 0}};
        return true;
    case kDSPTypeSFXReverb:
        *ranges = {{-10000, 0, 0},     {-10000, 0, 0},     {-10000, 0, 0}, {0, 10, 10},      {0.1f, 20, 1},
                   {0.1f, 2, 0.5f},    {-10000, 1000, -10000}, {0, 0.3f, 0}, {-10000, 2000, 0}, {0, 0.1f, 0.04f},
                   {0, 100, 100},      {0, 100, 100},      {20, 20000, 5000}, {-10000, 0, 0}, {20, 1000, 250}};
        return true;
    default:
        return false;
    }
}

// Gives a new processor with its default members; the caller sets the parameters before running
// it. An unknown type gives null. Distortion takes no sample rate because it works on each sample
// alone.
std::unique_ptr<UnitProcessor> MakeUnitProcessor(int type, int sampleRate)
{
    switch (type)
    {
    case kDSPTypeLowPass:
        return std::unique_ptr<UnitProcessor>(new BiquadProcessor(false, sampleRate));
    case kDSPTypeHighPass:
        return std::unique_ptr<UnitProcessor>(new BiquadProcessor(true, sampleRate));
    case kDSPTypeEcho:
        return std::unique_ptr<UnitProcessor>(new EchoProcessor(sampleRate));
    case kDSPTypeDistortion:
        return std::unique_ptr<UnitProcessor>(new DistortionProcessor());
    case kDSPTypeChorus:
        return std::unique_ptr<UnitProcessor>(new ChorusProcessor(sampleRate));
    case kDSPTypeSFXReverb:
        return std::unique_ptr<UnitProcessor>(new SFXReverbProcessor(sampleRate));
    default:
        return nullptr;
    }
}

// Needs q above zero and a cutoff below half the rate: beyond that the sine, and so alpha, turns
// negative and the filter becomes unstable. All values are divided by a0 here so the sample loop
// need not. With the cutoff at a quarter of the rate and q 1, alpha is 0.5 and the result is 1/3,
// 2/3, 1/3, 0, 1/3, a gain of 1 at DC.
BiquadCoefficients MakeLowPass(double cutoff, double q, double sampleRate)
{
    const double w0 = 2.0 * kPi * cutoff / sampleRate, cosine = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    return {float((1.0 - cosine) / 2.0 / a0), float((1.0 - cosine) / a0), float((1.0 - cosine) / 2.0 / a0),
            float(-2.0 * cosine / a0), float((1.0 - alpha) / a0)};
}

// The feedback terms are those of the low-pass; only the input terms differ. They sum to zero, so
// DC is removed, and the gain is 1 at half the sample rate.
BiquadCoefficients MakeHighPass(double cutoff, double q, double sampleRate)
{
    const double w0 = 2.0 * kPi * cutoff / sampleRate, cosine = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    return {float((1.0 + cosine) / 2.0 / a0), float(-(1.0 + cosine) / a0), float((1.0 + cosine) / 2.0 / a0),
            float(-2.0 * cosine / a0), float((1.0 - alpha) / a0)};
}

// Runs each side over the whole block with its own history of two inputs and two outputs. The
// history is loaded into locals and stored back at the end, so splitting the audio into blocks of
// other sizes gives the same result.
void ProcessBiquadStereo(const BiquadCoefficients& c, BiquadState& s, float* interleaved, unsigned frames)
{
    for (int side = 0; side < 2; ++side)
    {
        float x1 = s.x1[side], x2 = s.x2[side], y1 = s.y1[side], y2 = s.y2[side];
        float* sample = interleaved + side;
        for (unsigned i = 0; i < frames; ++i, sample += 2)
        {
            const float x = *sample;
            // a1 and a2 are stored with their sign from the denominator, hence the subtraction
            // here.
            const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            // The older value must move first, or both would end up holding the newest sample.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            *sample = y;
        }
        s.x1[side] = x1;
        s.x2[side] = x2;
        s.y1[side] = y1;
        s.y2[side] = y2;
    }
}

// ---- Reverb -----------------------------------------------------------------------------------

namespace
{
constexpr int kLines = 8;
// Unequal lengths keep the echoes of different lines from falling on the same frames. These are
// the lengths at full density; Configure shortens them.
const double kLineMilliseconds[kLines] = {29.7, 37.1, 41.1, 43.7, 47.9, 53.3, 59.9, 67.1};
constexpr int kDiffusers = 4;
const double kDiffuserMilliseconds[kDiffusers] = {3.22, 2.43, 8.59, 6.28};
// Early reflections after the reflections delay: offsets (ms) and the left and right weights.
constexpr int kTaps = 4;
const double kTapMilliseconds[kTaps] = {0.0, 3.1, 5.3, 7.9};
const float kTapLeft[kTaps] = {0.6f, -0.45f, 0.35f, -0.25f};
const float kTapRight[kTaps] = {0.55f, 0.4f, -0.38f, 0.22f};

// Lets a ring index wrap with a mask. 19845 gives 32768, and both 0 and 1 give 1.
size_t PowerOfTwoAtLeast(size_t n)
{
    size_t size = 1;
    while (size < n)
        size <<= 1;
    return size;
}
} // namespace

struct ReverbCore::State
{
    double rate = 44100;
    float room = 0, roomHF = 1, roomLF = 1, hfCoefficient = 0, lfCoefficient = 0, hfState = 0, lfState = 0;
    float reflections = 0, reverb = 0;
    std::vector<float> pre; // the shaped input, a ring of a power of two
    size_t preMask = 0, preWrite = 0;
    size_t tapDelay[kTaps] = {}, lateDelay = 0;
    float diffusion = 0;
    std::vector<float> diffuser[kDiffusers];
    size_t diffuserPosition[kDiffusers] = {};
    std::vector<float> line[kLines];
    // length is the part of each line in use, which may be shorter than the vector allocated for
    // it.
    size_t length[kLines] = {}, position[kLines] = {};
    float gain[kLines] = {}, damping[kLines] = {}, damped[kLines] = {};
};

ReverbCore::ReverbCore(int sampleRate) : m_State(new State())
{
    State& s = *m_State;
    s.rate = sampleRate > 0 ? sampleRate : 44100;
    // The longest read is the late delay, 0.3 + 0.1 = 0.4 seconds, so 0.45 seconds leaves a
    // margin. Raising either clamp in Configure beyond that needs a longer ring here.
    s.pre.assign(PowerOfTwoAtLeast(size_t(0.45 * s.rate)), 0.0f);
    s.preMask = s.pre.size() - 1;
    for (int i = 0; i < kDiffusers; ++i)
        s.diffuser[i].assign(std::max<size_t>(1, size_t(kDiffuserMilliseconds[i] * s.rate / 1000.0)), 0.0f);
    // Allocated once for full density, so Configure can change the length in use without
    // allocating. At 44100 Hz the first line holds 1310 frames and uses at most 1309.
    for (int i = 0; i < kLines; ++i)
        s.line[i].assign(size_t(kLineMilliseconds[i] * s.rate / 1000.0) + 1, 0.0f);
    // Must follow the allocations. It also gives every line a length of at least one, so Process
    // can run before the owner configures anything.
    Configure(ReverbSettings());
}

ReverbCore::~ReverbCore() {}

// Recomputes gains, delays and line lengths but does not clear the buffers, so a sounding tail
// carries on under the new settings.
void ReverbCore::Configure(const ReverbSettings& settings)
{
    State& s = *m_State;
    s.room = Level(settings.room);
    s.roomHF = Level(settings.roomHF);
    s.roomLF = Level(settings.roomLF);
    s.hfCoefficient = OnePole(settings.hfReference, s.rate);
    s.lfCoefficient = OnePole(settings.lfReference, s.rate);
    s.reflections = Level(settings.reflections);
    s.reverb = Level(settings.reverb);
    // These limits are what keeps the tap and late delays inside the pre-delay ring.
    const double reflectionsDelay = std::min(std::max(double(settings.reflectionsDelay), 0.0), 0.3);
    const double reverbDelay = std::min(std::max(double(settings.reverbDelay), 0.0), 0.1);
    for (int i = 0; i < kTaps; ++i)
        s.tapDelay[i] = std::max<size_t>(1, size_t((reflectionsDelay + kTapMilliseconds[i] / 1000.0) * s.rate));
    s.lateDelay = std::max<size_t>(1, size_t((reflectionsDelay + reverbDelay) * s.rate));
    // Diffusion 0 to 100 becomes a coefficient of 0 to 0.7. It has to stay below 1 for the
    // diffusers to be stable.
    s.diffusion = 0.7f * std::min(std::max(settings.diffusion, 0.0f), 100.0f) / 100.0f;
    // Density shortens the lines: fewer, sparser echoes at 0.
    const double scale = 0.5 + 0.5 * std::min(std::max(double(settings.density), 0.0), 100.0) / 100.0;
    // The floor keeps a decay time of zero from dividing by zero below.
    const double decay = std::max(double(settings.decayTime), 0.01);
    // Highs never ring longer than the whole: air takes them first.
    const double hfDecay = decay * std::min(std::max(double(settings.decayHFRatio), 0.01), 1.0);
    for (int i = 0; i < kLines; ++i)
    {
        const size_t length = std::max<size_t>(1, size_t(kLineMilliseconds[i] * scale * s.rate / 1000.0));
        if (length != s.length[i])
        {
            s.length[i] = length;
            // A shortened line could leave its position past the new end, so it is brought back
            // into range.
            s.position[i] %= length;
        }
        // Per pass through the line: -60 dB over the decay time, at DC and at the top.
        const double low = std::pow(10.0, -3.0 * double(length) / (decay * s.rate));
        const double high = std::pow(10.0, -3.0 * double(length) / (hfDecay * s.rate));
        s.gain[i] = float(low);
        // Chosen so the low-pass in Process, whose gain is low at DC, has gain high at half the
        // sample rate. With low 0.8 and high 0.4 the value is 1/3, and 0.8 * (2/3) / (4/3) = 0.4.
        // As high never exceeds low, it is never negative.
        s.damping[i] = float((low - high) / (low + high));
    }
}

// Mixes the input to mono and adds the reverb to whatever output already holds, so the caller
// prepares the dry signal there first.
void ReverbCore::Process(const float* input, float inputGain, float* output, unsigned frames)
{
    State& s = *m_State;
    // The mixing steps below raise the level by the square root of 8; this factor takes that back,
    // so the decay depends only on the line gains and damping.
    const float scale = 1.0f / std::sqrt(float(kLines));
    for (unsigned n = 0; n < frames; ++n)
    {
        // Shape the input: room level, then the high and low shelves.
        const float x = 0.5f * (input[size_t(n) * 2] + input[size_t(n) * 2 + 1]) * inputGain * s.room;
        s.hfState += s.hfCoefficient * (x - s.hfState);
        // Splits off what the low-pass leaves and scales only that, so a roomHF of 1 changes
        // nothing. The low shelf below does the reverse and scales the low-passed part.
        const float shelvedHigh = s.hfState + s.roomHF * (x - s.hfState);
        s.lfState += s.lfCoefficient * (shelvedHigh - s.lfState);
        const float shaped = s.roomLF * s.lfState + (shelvedHigh - s.lfState);
        s.pre[s.preWrite] = shaped;

        float earlyLeft = 0, earlyRight = 0;
        for (int i = 0; i < kTaps; ++i)
        {
            // The unsigned subtraction may wrap below zero, and the mask puts it right because the
            // ring is a power of two: write 5, delay 10 and mask 32767 give 32763.
            const float tap = s.pre[(s.preWrite - s.tapDelay[i]) & s.preMask];
            earlyLeft += kTapLeft[i] * tap;
            earlyRight += kTapRight[i] * tap;
        }
        // The reverb level is applied here, at the way into the network, which is why the late
        // sums at the end carry no level of their own.
        float late = s.pre[(s.preWrite - s.lateDelay) & s.preMask] * s.reverb;
        s.preWrite = (s.preWrite + 1) & s.preMask;

        for (int i = 0; i < kDiffusers; ++i)
        {
            std::vector<float>& buffer = s.diffuser[i];
            size_t& p = s.diffuserPosition[i];
            const float delayed = buffer[p];
            // Each diffuser is an all-pass stage: it spreads the sound in time but passes every
            // frequency at equal level. At diffusion 0 it is a plain delay.
            const float out = delayed - s.diffusion * late;
            buffer[p] = late + s.diffusion * out;
            p = p + 1 == buffer.size() ? 0 : p + 1;
            late = out;
        }

        // The network: damped line outputs, mixed by an orthogonal (Hadamard) matrix, fed back.
        float v[kLines];
        // All lines are read before any is written, because each line's new input depends on the
        // outputs of all eight.
        for (int i = 0; i < kLines; ++i)
        {
            const float out = s.line[i][s.position[i]];
            // Applies the line's loss for one pass, with the highs losing more through the
            // one-pole filter. With damping 0 it is just the gain.
            s.damped[i] = (1.0f - s.damping[i]) * s.gain[i] * out + s.damping[i] * s.damped[i];
            v[i] = s.damped[i];
        }
        // Three rounds of sums and differences, over pairs 1, 2 and 4 apart, do the full 8 by 8
        // matrix in 24 butterfly steps and in place.
        for (int half = 1; half < kLines; half <<= 1)
        {
            for (int i = 0; i < kLines; i += half * 2)
            {
                for (int j = i; j < i + half; ++j)
                {
                    const float a = v[j], b = v[j + half];
                    v[j] = a + b;
                    v[j + half] = a - b;
                }
            }
        }
        for (int i = 0; i < kLines; ++i)
        {
            // The new input enters with a plus sign on even lines and a minus on odd ones.
            s.line[i][s.position[i]] = v[i] * scale + ((i & 1) ? -late : late);
            // Wraps at the length in use, not at the end of the vector.
            if (++s.position[i] >= s.length[i])
                s.position[i] = 0;
        }
        // Even lines go left and odd lines right, which makes the tail differ between the sides
        // though the input is mono. The damped values are taken before mixing.
        const float lateLeft = (s.damped[0] + s.damped[2] + s.damped[4] + s.damped[6]) * 0.5f;
        const float lateRight = (s.damped[1] + s.damped[3] + s.damped[5] + s.damped[7]) * 0.5f;
        output[size_t(n) * 2] += s.reflections * earlyLeft + lateLeft;
        output[size_t(n) * 2 + 1] += s.reflections * earlyRight + lateRight;
    }
}

// Converts types only and limits nothing; Configure applies the bounds on delays, decay, diffusion
// and density. Levels stay in hundredths of a decibel, the unit Level expects.
ReverbSettings ReverbSettingsFromProperties(const ReverbProperties& p)
{
    ReverbSettings s;
    s.room = float(p.Room);
    s.roomHF = float(p.RoomHF);
    s.roomLF = float(p.RoomLF);
    s.decayTime = p.DecayTime;
    s.decayHFRatio = p.DecayHFRatio;
    s.reflections = float(p.Reflections);
    s.reflectionsDelay = p.ReflectionsDelay;
    s.reverb = float(p.Reverb);
    s.reverbDelay = p.ReverbDelay;
    s.hfReference = p.HFReference;
    s.lfReference = p.LFReference;
    s.diffusion = p.Diffusion;
    s.density = p.Density;
    return s;
}

} // namespace audiokit

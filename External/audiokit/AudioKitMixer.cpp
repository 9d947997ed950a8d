// The audio kit's mixer: channels into their groups, groups into their parents, the master group
// (and groups outside it) into the output, one block at a time under the DSP lock. Channels are
// resampled linearly; a channel with a start clock begins on that exact sample. Also the wave data
// and spectrum kept of groups and channels. Runs on whichever thread the output mixes on.
#include "External/audiokit/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiokit
{
void History::Append(const float* interleaved, unsigned count)
{
    while (count > 0)
    {
        const unsigned room = unsigned(kHistoryFrames - write);
        const unsigned n = std::min(room, count);
        std::memcpy(&frames[write * kMixChannels], interleaved, size_t(n) * kMixChannels * sizeof(float));
        write = (write + n) % kHistoryFrames;
        interleaved += size_t(n) * kMixChannels;
        count -= n;
    }
}

void History::Latest(float* out, int count, int side) const
{
    size_t index = (write + kHistoryFrames - size_t(count)) % kHistoryFrames;
    for (int i = 0; i < count; ++i)
    {
        out[i] = frames[index * kMixChannels + size_t(side)];
        index = (index + 1) % kHistoryFrames;
    }
}

int GetWaveDataFromHistory(const History& history, float* data, int count, int side)
{
    if (count <= 0 || count > kHistoryFrames)
        return kErrInvalidParam;
    if (side >= kMixChannels)
    {
        std::fill(data, data + count, 0.0f); // outputs wider than stereo carry nothing there
        return kOK;
    }
    history.Latest(data, count, side);
    return kOK;
}

void FFT(float* real, float* imag, int n)
{
    for (int i = 1, j = 0; i < n; ++i)
    {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
        {
            std::swap(real[i], real[j]);
            std::swap(imag[i], imag[j]);
        }
    }
    for (int length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * 3.14159265358979323846 / length;
        for (int start = 0; start < n; start += length)
        {
            for (int k = 0; k < length / 2; ++k)
            {
                const float wr = float(std::cos(angle * k)), wi = float(std::sin(angle * k));
                const int a = start + k, b = a + length / 2;
                const float tr = real[b] * wr - imag[b] * wi;
                const float ti = real[b] * wi + imag[b] * wr;
                real[b] = real[a] - tr;
                imag[b] = imag[a] - ti;
                real[a] += tr;
                imag[a] += ti;
            }
        }
    }
}

namespace
{
float WindowAt(int window, int i, int n)
{
    const double x = 2.0 * 3.14159265358979323846 * i / (n - 1);
    switch (window)
    {
    case kWindowTriangle:
        return float(1.0 - std::fabs((i - (n - 1) / 2.0) / ((n - 1) / 2.0)));
    case kWindowHamming:
        return float(0.54 - 0.46 * std::cos(x));
    case kWindowHanning:
        return float(0.5 - 0.5 * std::cos(x));
    case kWindowBlackman:
        return float(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
    case kWindowBlackmanHarris:
        return float(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x));
    default:
        return 1.0f;
    }
}
} // namespace

int GetSpectrumFromHistory(const History& history, float* data, int count, int side, int window)
{
    // count bins over a transform of twice as many samples: powers of two from 64 to 8192.
    if (count < 64 || count > 8192 || (count & (count - 1)) != 0 || window < kWindowRectangular ||
        window > kWindowBlackmanHarris)
        return kErrInvalidParam;
    const int n = count * 2;
    std::vector<float> real(size_t(n), 0.0f), imag(size_t(n), 0.0f);
    if (side < kMixChannels)
        history.Latest(real.data(), n, side);
    double windowSum = 0;
    for (int i = 0; i < n; ++i)
    {
        const float w = WindowAt(window, i, n);
        real[size_t(i)] *= w;
        windowSum += w;
    }
    FFT(real.data(), imag.data(), n);
    // Scaled by the window's coherent gain, so a full-scale sine on a bin centre reads 1.
    const float scale = float(2.0 / windowSum);
    for (int i = 0; i < count; ++i)
        data[i] = std::sqrt(real[size_t(i)] * real[size_t(i)] + imag[size_t(i)] * imag[size_t(i)]) * scale;
    return kOK;
}

void System::Impl::Mix(float* out, unsigned frames)
{
    const unsigned block = std::max(1u, blockFrames);
    while (frames > 0)
    {
        const unsigned n = std::min(block, frames);
        {
            DSPGuard lock(dspLock);
            MixBlock(out, n);
        }
        if (out)
            out += size_t(n) * size_t(outputChannels);
        frames -= n;
    }
}

void System::Impl::MixBlock(float* out, unsigned frames)
{
    const size_t samples = size_t(frames) * kMixChannels;
    for (GroupImpl* group : groups)
        group->buffer.assign(samples, 0.0f);
    const uint64_t blockStart = clock.load();
    if (AnyReverbActive())
        reverbInput.assign(samples, 0.0f);
    else
        reverbInput.clear();
    for (ChannelSlot& slot : channels)
    {
        if (slot.active && !slot.paused)
            MixChannel(slot, blockStart, frames);
    }
    // Groups without a parent (the master group among them) go to the output.
    std::vector<float> result(samples, 0.0f);
    for (GroupImpl* group : groups)
    {
        if (!group->parent)
            MixGroup(group, frames, result.data());
    }
    if (out)
    {
        const int width = outputChannels;
        for (unsigned i = 0; i < frames; ++i)
        {
            float* frame = out + size_t(i) * size_t(width);
            const float left = result[size_t(i) * 2], right = result[size_t(i) * 2 + 1];
            if (width == 1)
                frame[0] = 0.5f * (left + right);
            else
            {
                frame[0] = left;
                frame[1] = right;
                for (int c = 2; c < width; ++c)
                    frame[c] = 0.0f;
            }
        }
    }
    clock = blockStart + frames;
}

void System::Impl::MixGroup(GroupImpl* group, unsigned frames, float* target)
{
    for (GroupImpl* child : group->children)
        MixGroup(child, frames, group->buffer.data());
    if (group == master)
        MixReverbs(frames);
    const size_t samples = size_t(frames) * kMixChannels;
    float* buffer = group->buffer.data();
    // The chain: the summed input through each live unit in the order they were added.
    for (DSPImpl* unit : group->units)
    {
        if (!unit->bypass && unit->processor)
            unit->processor->Process(buffer, frames);
    }
    const float volume = group->volume;
    if (volume != 1.0f)
    {
        for (size_t i = 0; i < samples; ++i)
            buffer[i] *= volume;
    }
    if (group->history)
        group->history->Append(buffer, frames);
    for (size_t i = 0; i < samples; ++i)
        target[i] += buffer[i];
}

namespace
{
// A channel's source frames, left and right (a mono sound gives its one channel to both).
struct MemoryFrames
{
    const float* data;
    int channels;
    int rightSource;

    bool Get(uint64_t index, float& left, float& right)
    {
        const float* frame = data + index * uint64_t(channels);
        left = frame[0];
        right = frame[rightSource];
        return true;
    }
};

struct StreamedFrames
{
    StreamWindow& window;
    int rightSource;

    bool Get(uint64_t index, float& left, float& right)
    {
        const float* frame = window.Frame(index);
        if (!frame)
            return false;
        left = frame[0];
        right = frame[rightSource];
        return true;
    }
};

struct Resampling
{
    int64_t increment = 0; // source frames per output frame, 32.32 fixed point
    uint64_t end = 0;      // the sound's frames
    bool loop = false;
    float leftGain = 1, rightGain = 1;
};

// Linear resampling of output frames [first, frames) into destination (stereo), from position on.
// True when the sound ended (played out without looping, or its data stopped decoding).
template <class Frames>
bool Resample(Frames& source, const Resampling& r, float* destination, unsigned first, unsigned frames,
              int64_t& position)
{
    for (unsigned i = first; i < frames; ++i)
    {
        uint64_t index = uint64_t(position) >> 32;
        if (position < 0 || index >= r.end)
        {
            if (!r.loop || r.end == 0)
                return true;
            const int64_t length = int64_t(r.end) << 32;
            position %= length;
            if (position < 0)
                position += length;
            index = uint64_t(position) >> 32;
        }
        const float fraction = float(uint32_t(position)) * (1.0f / 4294967296.0f);
        const uint64_t next = index + 1 < r.end ? index + 1 : (r.loop ? 0 : index);
        float aLeft, aRight, bLeft, bRight;
        if (!source.Get(index, aLeft, aRight))
            return true;
        if (!source.Get(next, bLeft, bRight))
            bLeft = aLeft, bRight = aRight;
        destination[size_t(i) * 2] += (aLeft + (bLeft - aLeft) * fraction) * r.leftGain;
        destination[size_t(i) * 2 + 1] += (aRight + (bRight - aRight) * fraction) * r.rightGain;
        position += r.increment;
    }
    return false;
}
} // namespace

void System::Impl::MixChannel(ChannelSlot& slot, uint64_t blockStart, unsigned frames)
{
    const bool is3D = (slot.mode & kMode3D) != 0;
    if (is3D && !slot.has3DState)
        return; // its distance gain is not known before the next update
    unsigned first = 0;
    if (slot.delayed)
    {
        if (slot.startClock >= blockStart + frames)
            return;
        if (slot.startClock > blockStart)
            first = unsigned(slot.startClock - blockStart);
        slot.delayed = false;
    }
    const SoundImpl& sound = *slot.sound;
    float gain = slot.mute ? 0.0f : slot.volume;
    float pan = slot.pan;
    if (is3D)
    {
        gain *= slot.rolloffGain;
        pan = slot.panLevel * slot.pan3D + (1.0f - slot.panLevel) * slot.pan;
    }
    const float leftGain = gain * std::min(1.0f, 1.0f - pan);
    const float rightGain = gain * std::min(1.0f, 1.0f + pan);

    // Destination: the group's buffer, or a scratch block when the channel keeps its history or
    // feeds the 3D reverbs.
    float* target = slot.group ? slot.group->buffer.data() : master->buffer.data();
    float* destination = target;
    const bool feedsReverbs = is3D && !reverbInput.empty() && FeedsReverbs(slot);
    if (slot.history || feedsReverbs)
    {
        scratch.assign(size_t(frames) * kMixChannels, 0.0f);
        destination = scratch.data();
    }

    const double pitch = is3D ? double(slot.frequency) * double(slot.doppler3D) : double(slot.frequency);
    const double step = sound.frequency > 0 ? pitch / double(sampleRate) : 0.0;
    Resampling resampling;
    resampling.increment = int64_t(step * 4294967296.0);
    resampling.end = sound.frames;
    resampling.loop = (slot.mode & kModeLoopNormal) != 0;
    resampling.leftGain = leftGain;
    resampling.rightGain = rightGain;
    const int rightSource = sound.channels > 1 ? 1 : 0;
    int64_t position = int64_t(slot.position);
    bool ended;
    if (slot.stream)
    {
        StreamedFrames source{*slot.stream, rightSource};
        ended = Resample(source, resampling, destination, first, frames, position);
    }
    else
    {
        MemoryFrames source{sound.samples.data(), sound.channels, rightSource};
        ended = Resample(source, resampling, destination, first, frames, position);
    }
    slot.position = uint64_t(position < 0 ? 0 : position);
    if (destination != target)
    {
        if (slot.history)
            slot.history->Append(scratch.data(), frames);
        for (size_t i = 0; i < size_t(frames) * kMixChannels; ++i)
            target[i] += scratch[i];
        if (feedsReverbs)
        {
            for (size_t i = 0; i < size_t(frames) * kMixChannels; ++i)
                reverbInput[i] += scratch[i];
        }
    }
    if (ended)
        FreeSlot(slot);
}

bool System::Impl::AnyReverbActive() const
{
    for (const ReverbImpl* reverb : reverbs)
    {
        if (reverb->active)
            return true;
    }
    return false;
}

bool System::Impl::FeedsReverbs(const ChannelSlot& slot) const
{
    for (const GroupImpl* group = slot.group ? slot.group : master; group; group = group->parent)
    {
        if (group == master)
            return true;
    }
    return false;
}

void System::Impl::MixReverbs(unsigned frames)
{
    if (reverbInput.empty())
        return;
    for (ReverbImpl* reverb : reverbs)
    {
        if (!reverb->active)
            continue;
        // The listener's place weighs the zone: whole within the minimum distance, nothing beyond
        // the maximum, linear between. A zone out of reach still rings out what it was fed.
        const float dx = listenerPosition.x - reverb->position.x, dy = listenerPosition.y - reverb->position.y,
                    dz = listenerPosition.z - reverb->position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        float weight = 0.0f;
        if (distance <= reverb->minDistance)
            weight = 1.0f;
        else if (distance < reverb->maxDistance)
            weight = (reverb->maxDistance - distance) / (reverb->maxDistance - reverb->minDistance);
        reverb->core->Process(reverbInput.data(), weight, master->buffer.data(), frames);
    }
}

} // namespace audiokit

// The 27 reverb presets shared by the reverb filter and the reverb zone: complete 3D reverb
// records, indexed by the preset value. 27 and every other value mean "user": no row. Any thread.
#pragma once

#include "External/audiokit/AudioKit.h"

constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

inline bool IsReverbPresetRow(int preset)
{
    return preset >= 0 && preset < kReverbPresetCount;
}

// The row of a preset value 0 to 26; row 0 (off) for any other value.
const audiokit::ReverbProperties& GetReverbPresetRow(int preset);

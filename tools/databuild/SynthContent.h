// SynthContent: the game's sounds, synthesised at 22,050 Hz mono and stored as 16-bit WAV clips.
// "Synth": {"seconds": s, "seed": n, "loop": false, "layers": [layers]}. The layers are summed,
// then scaled so the peak sits at -1 dBFS. A loop is rendered past its end and the overrun
// cross-faded into its start, so it repeats without a step; other sounds fade in and out over a
// few milliseconds, so they start and end at silence. Every layer takes "gain" (1),
// "start" (s, 0) and "envelope": [[t, level], ...] (straight lines, times from its start; level 1
// without one). The layers:
//   {"noise": "white" | "pink" | "brown", "lowpass": Hz, "highpass": Hz}
//   {"tone": Hz, "to": Hz, "wave": "sine" | "triangle" | "square" | "saw"}   gliding from tone to to
//   {"voice": "A" | "B", "vowel": "a" | "e" | "i" | "o" | "u" | "h", "to": vowel, "pitch": [from, to],
//    "breath": 0..1}                         a formant voice (A near 120 Hz, B near 220 Hz)
//   {"crowd": voices, "vowel": v, "pitch": [from, to], "swell": Hz}   many voices and a murmur
//   {"claps": per second}                   a crowd clapping at random
//   {"notes": [[start, length, midi], ...], "wave", "decay": s}   a note sequencer
// The seed drives every random choice (noise, jitter, crowd members, clap times); each layer
// draws from its own stream derived from it, so the same arguments give the same bytes.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

constexpr int kSynthRate = 22050;

// The finished samples (-1..1) before encoding.
bool RenderSynth(const nlohmann::ordered_json& arguments, std::vector<float>& samples, std::string& error);

bool GenerateSynth(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);

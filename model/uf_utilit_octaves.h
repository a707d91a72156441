#pragma once

#include <array>

// Levels of the eight octave bands 63, 125, 250, 500, 1000, 2000, 4000 and 8000 Hz in dB, indexed
// 1..8 (index 0 unused). NaN marks a band without value.
using TBaseSpectreOctave = std::array<double, 9>;

// Centre frequency of octave band b (1..8), in Hz.
inline constexpr std::array<double, 9> FrequencesOctaves = {0, 63, 125, 250, 500, 1000, 2000, 4000, 8000};

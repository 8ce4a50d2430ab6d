#pragma once
// The signal as sound: one second holds F0 periods of the signal as the graph completes it under
// the chosen symmetry, or of its partial sum S_N, sampled at 48 kHz as 32-bit floats, repeated for
// the seconds asked. Only harmonics below the Nyquist frequency (24 kHz) are in it, so nothing
// aliases: S_N loses its harmonics at or above it (they are counted), and the signal itself is its
// partial sum to the highest harmonic below it, from the exact coefficients to any order
// (fourier/coefficients.h). The samples are scaled so that the largest is 0.5 of full scale; a
// signal without harmonics gives silence.
//
// F0 is a whole number of hertz, so every sample's angle at every harmonic is a whole number of
// 48000ths of a turn: the samples are taken from one table of sines and cosines, with no angle
// that drifts over the seconds, and they repeat exactly after 48000 / gcd(F0, 48000) samples.
#include <optional>
#include <span>
#include <vector>

#include "model/state.h"
#include "runtime/extended.h"

inline constexpr int sound_rate = 48000;  // samples per second
inline constexpr int nyquist_frequency = sound_rate / 2;
inline constexpr int default_sound_frequency = 220, min_sound_frequency = 20, max_sound_frequency = 2000;
inline constexpr double default_sound_seconds = 2, min_sound_seconds = 0.1, max_sound_seconds = 10;
// N of the partial sum; 0 stands for the signal itself.
inline constexpr int max_sound_order = 1000;
inline constexpr double sound_peak = 0.5;  // of full scale

// The highest harmonic n with n F0 below the Nyquist frequency.
int highest_harmonic_below_nyquist(int F0);

struct SoundChoice {
    int N = 0;  // 0: the signal; 1 ... max_sound_order: S_N
    int F0 = default_sound_frequency;
    double seconds = default_sound_seconds;
};

// Whether a choice is within the ranges above.
bool valid_sound_choice(const SoundChoice& choice);

struct Sound {
    std::vector<float> samples;
    int harmonics = 0;            // the highest harmonic in it
    std::optional<int> left_out;  // S_N's harmonics at or above the Nyquist frequency; none for
                                  // the signal, which leaves out every harmonic above harmonics
};

// The number of samples of seconds, rounded to the nearest.
std::size_t sound_sample_count(double seconds);

// The sound of a[0 ... ], b[0 ... ] (b[0] unused) to harmonic K: sum_{n=1..K} a_n cos 2 pi n F0 t
// + b_n sin 2 pi n F0 t at t = k / 48000 s, k = 0 ... count - 1, scaled to the peak.
std::vector<float> series_samples(std::span<const Extended> a, std::span<const Extended> b, int K, int F0,
                                  std::size_t count);

// The sound of the computed table in state (as the coefficients were computed from it). Throws
// std::out_of_range for a choice outside the ranges.
Sound make_sound(const CalcState& state, const SoundChoice& choice);

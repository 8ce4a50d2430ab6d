#pragma once
// A WAV file of 32-bit float samples (WAVE_FORMAT_IEEE_FLOAT), one channel: the RIFF header, the
// format chunk of 18 bytes (a format that is not PCM carries the size of its extension, 0), the
// fact chunk with the number of samples, and the data chunk, all little-endian.
#include <span>
#include <string>

inline constexpr std::size_t wav_header_size = 58;

// The whole file. Throws std::length_error for more samples than a RIFF file can hold.
std::string float_wav_bytes(std::span<const float> samples, int rate);

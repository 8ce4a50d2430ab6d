#pragma once
// A small reader of the WAV files the sound writes, for the tests: every header field as it stands
// in the file (little-endian), the samples, and the DFT of one period.
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

struct WavFile {
    std::string riff, wave, fmt_id, fact_id, data_id;
    std::uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, fact_size = 0, fact_samples = 0, data_size = 0;
    std::uint16_t format = 0, channels = 0, block_align = 0, bits = 0, extension_size = 0;
    std::vector<float> samples;
    bool whole = false;  // the header read and exactly data_size bytes of samples after it
};

inline WavFile read_wav(const std::string& bytes) {
    WavFile w;
    std::size_t at = 0;
    const auto take = [&](std::size_t n) {
        std::string part = at + n <= bytes.size() ? bytes.substr(at, n) : std::string();
        at += n;
        return part;
    };
    const auto number = [&](std::size_t n) {
        const std::string part = take(n);
        std::uint32_t v = 0;
        for (std::size_t i = part.size(); i-- > 0;) v = v << 8 | static_cast<unsigned char>(part[i]);
        return v;
    };
    w.riff = take(4);
    w.riff_size = number(4);
    w.wave = take(4);
    w.fmt_id = take(4);
    w.fmt_size = number(4);
    w.format = static_cast<std::uint16_t>(number(2));
    w.channels = static_cast<std::uint16_t>(number(2));
    w.rate = number(4);
    w.byte_rate = number(4);
    w.block_align = static_cast<std::uint16_t>(number(2));
    w.bits = static_cast<std::uint16_t>(number(2));
    w.extension_size = static_cast<std::uint16_t>(number(2));
    w.fact_id = take(4);
    w.fact_size = number(4);
    w.fact_samples = number(4);
    w.data_id = take(4);
    w.data_size = number(4);
    if (at > bytes.size() || bytes.size() - at != w.data_size || w.data_size % 4 != 0) return w;
    for (; at < bytes.size(); at += 4) {
        std::uint32_t v = 0;
        for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        w.samples.push_back(std::bit_cast<float>(v));
    }
    w.whole = true;
    return w;
}

// The cosine and sine parts of harmonic n of samples[first ... first + period - 1], taken as one
// period: x = sum_n a_n cos(2 pi n j / period) + b_n sin(2 pi n j / period); n = 0 ... period / 2.
struct Harmonic {
    double a = 0, b = 0;
};
inline std::vector<Harmonic> period_dft(const std::vector<float>& samples, std::size_t first, std::size_t period) {
    std::vector<Harmonic> out(period / 2 + 1);
    for (std::size_t n = 0; n < out.size(); ++n) {
        double a = 0, b = 0;
        for (std::size_t j = 0; j < period; ++j) {
            const double angle =
                2 * std::numbers::pi * static_cast<double>((n * j) % period) / static_cast<double>(period);
            a += samples[first + j] * std::cos(angle);
            b += samples[first + j] * std::sin(angle);
        }
        const double weight = (n == 0 || 2 * n == period ? 1.0 : 2.0) / static_cast<double>(period);
        out[n] = {a * weight, b * weight};
    }
    return out;
}

// The signal as sound: the file read back, its header byte for byte, and one period's DFT holding
// exactly the harmonics of the partial sum below the Nyquist frequency, at the peak of 0.5.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fourier/coefficients.h"
#include "fourier/sound.h"
#include "runtime/wav.h"
#include "testing/tables.h"
#include "testing/wav_reader.h"

namespace {

const Rows square = {{0, 1}, {0.5L, 1}, {0.5L, -1}, {1, -1}, {1, 1}};

struct SoundCase {
    const char* name;
    CalcState state;
    SoundChoice choice;
    int harmonics;
    std::optional<int> left_out;
};

// F0 divides 48000 in each, so one period is a whole number of samples.
const SoundCase sound_cases[] = {
    {"square wave, the signal", table(0, square), {0, 200, 1.0}, 119, std::nullopt},
    {"square wave, S_200 beyond the Nyquist frequency", table(0, square), {200, 200, 0.5}, 119, 81},
    {"square wave, S_5", table(0, square), {5, 240, 0.1}, 5, 0},
    // Cosine and sine parts in every harmonic: a lopsided triangle with a mean value.
    {"lopsided triangle, S_30", table(0, {{0, 0}, {0.25L, 3}, {1, 0.5L}}), {30, 240, 0.25}, 30, 0},
    {"lopsided triangle, the signal", table(0, {{0, 0}, {0.25L, 3}, {1, 0.5L}}), {0, 240, 0.25}, 99, std::nullopt},
    // Completed by a symmetry: the entered quarter of an odd, half-wave symmetric signal.
    {"quarter under mode 8, the signal", table(8, {{0, 0}, {0.1L, 1}, {0.25L, 1}}), {0, 1000, 0.2}, 23, std::nullopt},
    // Fewer harmonics below the Nyquist frequency than the window's 20.
    {"square wave at 2000 Hz, S_20", table(0, square), {20, 2000, 0.1}, 11, 9},
};

TEST(Sound, OnePeriodHoldsExactlyTheHarmonicsBelowNyquist) {
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.name);
        const Sound sound = make_sound(c.state, c.choice);
        EXPECT_EQ(sound.harmonics, c.harmonics);
        EXPECT_EQ(sound.left_out, c.left_out);
        const WavFile wav = read_wav(float_wav_bytes(sound.samples, sound_rate));
        ASSERT_TRUE(wav.whole);
        ASSERT_EQ(wav.samples.size(), sound_sample_count(c.choice.seconds));
        EXPECT_EQ(wav.fact_samples, wav.samples.size());

        // The largest sample is 0.5 of full scale.
        float peak = 0;
        for (const float s : wav.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_EQ(peak, 0.5f);

        const auto period = static_cast<std::size_t>(sound_rate / c.choice.F0);
        // The periods repeat sample for sample.
        for (std::size_t j = 0; j + period < wav.samples.size(); ++j)
            ASSERT_EQ(wav.samples[j], wav.samples[j + period]) << j;

        const auto series = compute_harmonics(c.state, std::max(c.harmonics, harmonic_count));
        ASSERT_TRUE(series);
        const std::vector<Harmonic> measured = period_dft(wav.samples, 2 * period, period);
        // The scale from the largest harmonic; every harmonic then to 1e-6 of it, phases included.
        std::size_t largest = 1;
        for (std::size_t n = 1; n <= static_cast<std::size_t>(c.harmonics); ++n)
            if (std::hypot(series->a[n], series->b[n]) > std::hypot(series->a[largest], series->b[largest]))
                largest = n;
        const double expected_largest = static_cast<double>(std::hypot(series->a[largest], series->b[largest]));
        const double scale = std::hypot(measured[largest].a, measured[largest].b) / expected_largest;
        const double tolerance = 1e-6 * scale * expected_largest;
        for (std::size_t n = 0; n < measured.size(); ++n) {
            const bool kept = n >= 1 && n <= static_cast<std::size_t>(c.harmonics);
            const double a = kept ? scale * static_cast<double>(series->a[n]) : 0.0;
            const double b = kept ? scale * static_cast<double>(series->b[n]) : 0.0;
            EXPECT_NEAR(measured[n].a, a, tolerance) << "a_" << n;
            EXPECT_NEAR(measured[n].b, b, tolerance) << "b_" << n;
        }
    }
}

TEST(Sound, HarmonicsAtOrAboveNyquistAreLeftOutAndCounted) {
    struct Case {
        int N, F0, harmonics;
        std::optional<int> left_out;
    };
    const Case cases[] = {
        {200, 220, 109, 91},          // 109 * 220 = 23980 Hz is kept, 110 * 220 = 24200 Hz is not
        {0, 220, 109, std::nullopt},  // the signal: to the highest harmonic below
        {1000, 20, 1000, 0},          // 1199 below 24 kHz
        {0, 20, 1199, std::nullopt},
        {120, 200, 119, 1},  // 120 * 200 Hz is the Nyquist frequency itself
        {1, 2000, 1, 0},
    };
    const CalcState state = table(0, square);
    for (const Case& c : cases) {
        SCOPED_TRACE("N = " + std::to_string(c.N) + ", F0 = " + std::to_string(c.F0));
        const Sound sound = make_sound(state, {c.N, c.F0, 0.1});
        EXPECT_EQ(sound.harmonics, c.harmonics);
        EXPECT_EQ(sound.left_out, c.left_out);
    }
}

// A signal without harmonics is silence, a constant one too: its mean value is not heard.
TEST(Sound, ASignalWithoutHarmonicsIsSilence) {
    for (const CalcState& state : {table(0, {{0, 0}, {1, 0}}), table(0, {{0, 2.5L}, {1, 2.5L}})}) {
        const Sound sound = make_sound(state, {0, 440, 0.5});
        ASSERT_EQ(sound.samples.size(), 24000u);
        EXPECT_TRUE(std::all_of(sound.samples.begin(), sound.samples.end(), [](float s) { return s == 0.0f; }));
    }
}

// Signals at the edges of the values' range give the same sound as any other size.
TEST(Sound, TheSizeOfTheSignalDoesNotCount) {
    const Sound one = make_sound(table(0, square), {0, 300, 0.1});
    const Sound large =
        make_sound(table(0, {{0, 1e10L}, {0.5L, 1e10L}, {0.5L, -1e10L}, {1, -1e10L}, {1, 1e10L}}), {0, 300, 0.1});
    EXPECT_EQ(one.samples, large.samples);
}

TEST(Sound, ChoicesOutsideTheRangesAreRefused) {
    const SoundChoice wrong[] = {{-1, 220, 2}, {1001, 220, 2}, {0, 19, 2},
                                 {0, 2001, 2}, {0, 220, 0.09}, {0, 220, 10.01}};
    for (const SoundChoice& c : wrong) {
        EXPECT_FALSE(valid_sound_choice(c));
        EXPECT_THROW(make_sound(table(0, square), c), std::out_of_range);
    }
    EXPECT_TRUE(valid_sound_choice({1000, 2000, 10}));
    EXPECT_TRUE(valid_sound_choice({0, 20, 0.1}));
}

// Every field of the header, byte for byte, for two samples.
TEST(Wav, HeaderByteForByte) {
    const float samples[] = {0.5f, -0.25f};
    const std::string bytes = float_wav_bytes(samples, 48000);
    const std::string expected = std::string("RIFF") + std::string("\x3a\0\0\0", 4) + "WAVE" + "fmt " +
                                 std::string("\x12\0\0\0", 4) +        // format chunk of 18 bytes
                                 std::string("\x03\0\x01\0", 4) +      // IEEE float, one channel
                                 std::string("\x80\xbb\0\0", 4) +      // 48000 samples a second
                                 std::string("\x00\xee\x02\0", 4) +    // 192000 bytes a second
                                 std::string("\x04\0\x20\0\0\0", 6) +  // 4 bytes a sample, 32 bits, no extension
                                 "fact" + std::string("\x04\0\0\0\x02\0\0\0", 8) + "data" +
                                 std::string("\x08\0\0\0", 4) + std::string("\0\0\0\x3f\0\0\x80\xbe", 8);
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(bytes.size(), wav_header_size + 8);
    const WavFile wav = read_wav(bytes);
    ASSERT_TRUE(wav.whole);
    EXPECT_EQ(wav.samples, std::vector<float>(std::begin(samples), std::end(samples)));
}

}  // namespace

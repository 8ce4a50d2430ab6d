#include "fourier/sound.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "fourier/coefficients.h"

int highest_harmonic_below_nyquist(int F0) {
    if (F0 <= 0) throw std::out_of_range("F0 " + std::to_string(F0));
    return (nyquist_frequency - 1) / F0;
}

bool valid_sound_choice(const SoundChoice& c) {
    return c.N >= 0 && c.N <= max_sound_order && c.F0 >= min_sound_frequency && c.F0 <= max_sound_frequency &&
           c.seconds >= min_sound_seconds && c.seconds <= max_sound_seconds;
}

std::size_t sound_sample_count(double seconds) { return static_cast<std::size_t>(std::llround(seconds * sound_rate)); }

std::vector<float> series_samples(std::span<const Extended> a, std::span<const Extended> b, int K, int F0,
                                  std::size_t count) {
    const auto top = static_cast<std::size_t>(std::max(K, 0));
    if (top >= a.size() || top >= b.size() || F0 <= 0) throw std::out_of_range("sound of a series");
    // The mean value a0 is left out: a constant offset is not heard, it would only push the
    // loudspeaker off its rest and spend the headroom that the peak scaling gives the harmonics
    // (and click where the sound starts and stops). The graph's signal holds it; the sound is its
    // alternating part.
    //
    // The coefficients are taken relative to the largest, so that no size of the signal leaves
    // the range of a double; the scaling to the peak below makes the overall size irrelevant.
    Extended largest = 0;
    for (std::size_t n = 1; n <= top; ++n) largest = std::max({largest, std::fabs(a[n]), std::fabs(b[n])});
    std::vector<float> samples(count, 0.0f);
    if (largest == 0 || count == 0) return samples;

    // One table of the sines and cosines of m / 48000 turns; sample j of harmonic n stands at
    // m = j n F0 mod 48000. The samples repeat after period ones.
    const auto period = static_cast<std::size_t>(sound_rate / std::gcd(F0, sound_rate));
    const std::size_t made = std::min(period, count);
    std::vector<double> cosine(sound_rate), sine(sound_rate);
    for (int m = 0; m < sound_rate; ++m) {
        const Extended angle = 2 * pi_ext * static_cast<Extended>(m) / sound_rate;
        cosine[static_cast<std::size_t>(m)] = static_cast<double>(std::cos(angle));
        sine[static_cast<std::size_t>(m)] = static_cast<double>(std::sin(angle));
    }
    std::vector<double> sum(made, 0.0);
    for (std::size_t n = 1; n <= top; ++n) {
        const auto an = static_cast<double>(a[n] / largest), bn = static_cast<double>(b[n] / largest);
        if (an == 0 && bn == 0) continue;
        const std::size_t step = (n * static_cast<std::size_t>(F0)) % sound_rate;
        std::size_t m = 0;
        for (std::size_t j = 0; j < made; ++j) {
            sum[j] += an * cosine[m] + bn * sine[m];
            m += step;
            if (m >= sound_rate) m -= sound_rate;
        }
    }
    double peak = 0;
    for (const double s : sum) peak = std::max(peak, std::fabs(s));
    if (peak == 0) return samples;
    const double scale = sound_peak / peak;
    for (std::size_t j = 0; j < count; ++j) samples[j] = static_cast<float>(sum[j % made] * scale);
    return samples;
}

Sound make_sound(const CalcState& state, const SoundChoice& choice) {
    if (!valid_sound_choice(choice)) throw std::out_of_range("sound choice");
    const int audible = highest_harmonic_below_nyquist(choice.F0);
    Sound sound;
    if (choice.N == 0) {
        sound.harmonics = audible;
    } else {
        sound.harmonics = std::min(choice.N, audible);
        sound.left_out = choice.N - sound.harmonics;
    }
    // The window's coefficients are the first 21 of any order, bit for bit.
    const std::optional<HarmonicSeries> series = compute_harmonics(state, std::max(sound.harmonics, harmonic_count));
    sound.samples =
        series_samples(series->a, series->b, sound.harmonics, choice.F0, sound_sample_count(choice.seconds));
    return sound;
}

// a0 and the window's harmonics n = 1 ... 20 of one straight piece after the other, each piece
// integrated about its midpoint (fourier/piece_integrals.h) at all 20 harmonics at once.
#include <cmath>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"

void add_window_piece(std::span<Extended> a, std::span<Extended> b, Extended t_p, Extended t_q, Extended U_p,
                      Extended U_q) {
    struct Factors {  // 2 / (n pi) and 1 / n: the divisions of the loop over n, made once
        std::array<Extended, harmonic_count + 1> two_over_n_pi{}, inverse{};
    };
    static const Factors f = [] {
        Factors made;
        for (int n = 1; n <= harmonic_count; ++n) {
            made.two_over_n_pi[static_cast<std::size_t>(n)] = 2 / (static_cast<Extended>(n) * pi_ext);
            made.inverse[static_cast<std::size_t>(n)] = 1 / static_cast<Extended>(n);
        }
        return made;
    }();
    const Extended mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2;
    const Extended width = t_q - t_p;
    const Extended h = pi_ext * width;
    // Element n - 1 for harmonic n; both fills write every element, so nothing is set before.
    std::array<Extended, harmonic_count> cs, cc, hs, hc;
    TurnedHarmonics half(width / 2), centre((t_p + t_q) / 2);
    TurnedHarmonics::fill_pair(half, centre, 1, harmonic_count,
                               [&](std::size_t i, Extended s_h, Extended c_h, Extended s_c, Extended c_c) {
                                   hs[i] = s_h, hc[i] = c_h, cs[i] = s_c, cc[i] = c_c;
                               });
    // 1/h is needed only where n h reaches the series limit; for narrower pieces (whose 1/h might
    // not even exist) the series serves every n.
    const bool direct_somewhere = std::fabs(h) * harmonic_count >= series_limit;
    const Extended inv_h = direct_somewhere ? 1 / h : 0;

    a[0] = a[0] + width * mean;
    for (int n = 1; n <= harmonic_count; ++n) {
        const auto k = static_cast<std::size_t>(n), i = k - 1;
        const Extended x = static_cast<Extended>(n) * h;
        const Extended G =
            std::fabs(x) < series_limit ? rise_weight_series(x) : (hs[i] - x * hc[i]) * inv_h * f.inverse[k];
        a[k] = a[k] + f.two_over_n_pi[k] * (mean * cc[i] * hs[i] - half_rise * cs[i] * G);
        b[k] = b[k] + f.two_over_n_pi[k] * (mean * cs[i] * hs[i] + half_rise * cc[i] * G);
    }

    // Running sums below 1e-12 (strictly) are noise of sin(n pi) and the like: zeroed after every
    // piece, so later pieces add to an exact 0.
    for (std::size_t k = 0; k <= harmonic_count; ++k) {
        if (std::fabs(a[k]) < zero_threshold) a[k] = 0;
        if (k > 0 && std::fabs(b[k]) < zero_threshold) b[k] = 0;
    }
}

#include "fourier/coefficients.h"

#include <math.h>  // sincosl

#include <cmath>
#include <stdexcept>
#include <string>


namespace {

// sin(2 pi n r) and cos(2 pi n r), n = 1 ... 20, of an angle r in turns. The first harmonic comes
// from sincosl of r reduced modulo 1; the others follow by turning it on
// (e^(j(n+1)x) = e^(jnx) e^(jx)), which is exact in theory and loses about two units of the 64-bit
// significand per step in practice: at n = 20 some 1e-18 of the value, far below what any result
// shows, while one call of sincosl takes the place of twenty of each. Where n r is a whole number
// of quarter turns, the values are the exact 0, 1 or -1: a constant signal has exactly no
// harmonics, and a jump at t/T = 1/2 gives exact zeros where the mathematics does.
struct Harmonics {
    std::array<Extended, harmonic_count + 1> s{}, c{};  // element 0 unused
};

// Snaps (s, c) to the exact values when 4 n r is a whole number.
void exact_at_quarter_turns(Extended quarters, Extended& s, Extended& c) {
    if (quarters != std::nearbyint(quarters)) return;
    switch (static_cast<int>(std::fmod(quarters, 4.0L) + 4) % 4) {
    case 0: s = 0, c = 1; break;
    case 1: s = 1, c = 0; break;
    case 2: s = 0, c = -1; break;
    default: s = -1, c = 0; break;
    }
}

Harmonics harmonics_of_turns(Extended turns) {
    const Extended r = std::fmod(turns, 1.0L);  // exact
    Harmonics h;
    Extended s1 = 0, c1 = 0;
    sincosl(2 * pi_ext * r, &s1, &c1);
    exact_at_quarter_turns(4 * r, s1, c1);
    h.s[1] = s1;
    h.c[1] = c1;
    for (int n = 2; n <= harmonic_count; ++n) {
        h.s[n] = h.s[n - 1] * c1 + h.c[n - 1] * s1;
        h.c[n] = h.c[n - 1] * c1 - h.s[n - 1] * s1;
        exact_at_quarter_turns(4 * static_cast<Extended>(n) * r, h.s[n], h.c[n]);
    }
    return h;
}

// G(x) = (sin x - x cos x) / x, the weight of a piece's rise. Below |x| = 1/2 the difference would
// cancel (G(x) is about x^2 / 3), so there it comes from its series
//   G(x) = sum_{k >= 1} (-1)^(k+1) 2k x^(2k) / (2k + 1)! = x^2/3 - x^4/30 + x^6/840 - ...,
// whose ninth term is below 1e-20 of the first at |x| = 1/2.
constexpr Extended series_limit = 0.5L;

Extended rise_weight_series(Extended x) {
    static const std::array<Extended, 9> coefficient = [] {
        std::array<Extended, 9> c{};
        Extended factorial = 1;  // (2k + 1)!
        for (int k = 1; k <= 9; ++k) {
            factorial *= static_cast<Extended>((2 * k) * (2 * k + 1));
            c[k - 1] = (k % 2 == 1 ? 1 : -1) * static_cast<Extended>(2 * k) / factorial;
        }
        return c;
    }();
    const Extended x2 = x * x;
    Extended sum = coefficient[8];
    for (int k = 7; k >= 0; --k) sum = sum * x2 + coefficient[k];
    return sum * x2;
}

// 2 / (n pi) and 1 / n, n = 1 ... 20: the divisions of the loop over n, made once.
struct HarmonicFactors {
    std::array<Extended, harmonic_count + 1> two_over_n_pi{}, inverse{};
};

const HarmonicFactors& harmonic_factors() {
    static const HarmonicFactors table = [] {
        HarmonicFactors f;
        for (int n = 1; n <= harmonic_count; ++n) {
            f.two_over_n_pi[n] = 2 / (static_cast<Extended>(n) * pi_ext);
            f.inverse[n] = 1 / static_cast<Extended>(n);
        }
        return f;
    }();
    return table;
}

// The exact integrals of the straight piece from point p to point q, then the zeroing of the
// running sums. The piece is integrated about its midpoint: in radians its centre is
// c = pi (t_p + t_q) and its half-width h = pi (t_q - t_p) (their sines and cosines are taken of
// the angles in turns, (t_p + t_q) / 2 and (t_q - t_p) / 2), the width taken from the two times
// themselves (never from the difference of two rounded angles), and with the mean value
// M = (U_p + U_q) / 2 and the half rise R = (U_q - U_p) / 2
//   (1/pi) int U(w) cos(nw) dw = 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   (1/pi) int U(w) sin(nw) dw = 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// and the piece's share of the mean value a0 is (t_q - t_p) M. No slope is formed and nothing
// cancels, so a piece of any positive width, down to one unit in the last place of t/T, counts
// with the full precision, and no piece can overflow.
void add_piece(CoefficientStore& st, Extended t_p, Extended t_q, int p, int q) {
    const Extended U_p = st.U_calc[p], U_q = st.U_calc[q];
    const Extended mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2;
    const Extended width = t_q - t_p;
    const Extended h = pi_ext * width;
    // In turns, the centre is (t_p + t_q) / 2 and the half-width (t_q - t_p) / 2.
    const Harmonics centre = harmonics_of_turns((t_p + t_q) / 2);
    const Harmonics half = harmonics_of_turns(width / 2);
    // 1/h is needed only where n h reaches the series limit; for narrower pieces (whose 1/h might
    // not even exist) the series serves every n.
    const bool direct_somewhere = std::fabs(h) * harmonic_count >= series_limit;
    const Extended inv_h = direct_somewhere ? 1 / h : 0;
    const HarmonicFactors& f = harmonic_factors();

    auto& a = st.a_cos;
    auto& b = st.b_sin;
    a[0] = a[0] + width * mean;
    for (int n = 1; n <= harmonic_count; ++n) {
        const Extended x = static_cast<Extended>(n) * h;
        const Extended G = std::fabs(x) < series_limit
                               ? rise_weight_series(x)
                               : (half.s[n] - x * half.c[n]) * inv_h * f.inverse[n];
        a[n] = a[n] + f.two_over_n_pi[n] * (mean * centre.c[n] * half.s[n] - half_rise * centre.s[n] * G);
        b[n] = b[n] + f.two_over_n_pi[n] * (mean * centre.s[n] * half.s[n] + half_rise * centre.c[n] * G);
    }

    // Running sums below 1e-12 (strictly) are noise of sin(n pi) and the like: zeroed after every
    // piece, so later pieces add to an exact 0.
    if (std::fabs(a[0]) < zero_threshold) a[0] = 0;
    for (int n = 1; n <= harmonic_count; ++n) {
        if (std::fabs(a[n]) < zero_threshold) a[n] = 0;
        if (std::fabs(b[n]) < zero_threshold) b[n] = 0;
    }
}

void check_point(int i) {
    if (i < 0 || i >= point_count) throw std::out_of_range("point index " + std::to_string(i));
}

// The integrals over the entered part turned into the coefficients of the whole period: what the
// symmetry allows times the copies of the entered part in a period, the rest exactly 0.
void apply_symmetry(CoefficientStore& st, int mode) {
    const ModeInfo& m = mode_info(mode);
    if (m.copies == 1) return;
    const auto copies = static_cast<Extended>(m.copies);
    for (int n = 0; n <= harmonic_count; ++n) {
        st.a_cos[n] = keeps(m.a_kept, n) ? st.a_cos[n] * copies : 0.0L;
        if (n >= 1) st.b_sin[n] = keeps(m.b_kept, n) ? st.b_sin[n] * copies : 0.0L;
    }
}

}  // namespace

void add_segment(CoefficientStore& store, int p, int q) {
    check_point(p);
    check_point(q);
    add_piece(store, store.t_calc[p], store.t_calc[q], p, q);
}

void compute_coefficients(const CalcState& state, CoefficientStore& store) {
    const int last = state.last_point;
    if (last >= point_count) throw std::out_of_range("last_point " + std::to_string(last));
    mode_info(state.symm_mode);  // throws for a mode outside 0 ... 8, before anything changes

    // Clear the coefficients; b_sin[0] does not exist and stays 0.
    store.a_cos.fill(0.0L);
    store.b_sin.fill(0.0L);

    for (int i = 0; i <= last; ++i) {
        store.omega[i] = (state.t_T[i] * 2) * pi_ext;
        store.t_calc[i] = state.t_T[i];
        store.U_calc[i] = state.U_t[i];
    }

    // The walk: every pair (k, k + 1) up to last_point, in ascending order. A step between two
    // rows of one time is a jump and adds nothing of its own; every such step is skipped, so three
    // or more rows at one time integrate nothing between them either. Every other step has a
    // width, however small, and is integrated.
    for (int k = 0; k + 1 <= last; ++k) {
        if (state.t_T[k] == state.t_T[k + 1]) continue;
        add_piece(store, store.t_calc[k], store.t_calc[k + 1], k, k + 1);
    }

    apply_symmetry(store, state.symm_mode);
}

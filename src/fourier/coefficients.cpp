#include "fourier/coefficients.h"

#include <math.h>  // sincosl

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sine and cosine of 2 pi n r, n = 1, 2, ..., of an angle r in turns, one n after the other.
// Every 128th harmonic (and the first) comes from sincosl of n r reduced modulo 1, formed without
// losing the bits of r that n carries into the whole turns; the ones between follow by turning on
// (e^(j(n+1)x) = e^(jnx) e^(jx)), which is exact in theory and loses about two units of the 64-bit
// significand per step in practice (some 1e-17 of the value after 127 steps), while one call of
// sincosl takes the place of 128. Where n r is a whole number of quarter turns, the values are the
// exact 0, 1 or -1: a constant signal has exactly no harmonics, and a jump at t/T = 1/2 gives
// exact zeros where the mathematics does.
// x rounded to the nearest whole number by the 64-bit significand itself, for |x| far below 2^62
// (nearbyintl would save and restore the floating-point environment, at a hundred times the cost).
Extended whole(Extended x) {
    constexpr Extended shift = 0x1.8p63L;
    return (x + shift) - shift;
}

class TurnedHarmonics {
public:
    explicit TurnedHarmonics(Extended turns) : r_(turns - whole(turns)) {  // |r| <= 1/2, exactly
        // r = r_high + r_low with r_high a multiple of 2^-40: n r_high (n below 2^23) is then
        // exact, so its whole turns drop out without a rounding, and |r_low| <= 2^-41.
        constexpr Extended to_2_pow_minus_40 = 0x1.8p23L;
        r_high_ = (r_ + to_2_pow_minus_40) - to_2_pow_minus_40;
        r_low_ = r_ - r_high_;
        // 4 n r is a whole number only for the multiples of the denominator of 4 r. A multiple of
        // 2^-62 (the only kind that can have a small denominator) is odd 2^(z - 62), z its trailing
        // zero bits, so n must be a multiple of 2^(60 - z); anything finer never meets a quarter
        // turn within a million harmonics.
        const Extended scaled = r_ * 0x1p62L;  // exact, |scaled| <= 2^61
        if (scaled == 0) {
            quarter_step_ = 1;
        } else if (scaled == whole(scaled)) {
            const int z = std::countr_zero(static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled)));
            quarter_step_ = z >= 60 ? 1 : 60 - z < 30 ? 1 << (60 - z) : 0;
        } else {
            quarter_step_ = 0;
        }
        anchor(1);
        s1_ = s_, c1_ = c_;
    }

    // Starts at harmonic first instead (a first harmonic that is itself anchored, 1 + 128 k, gives
    // the very values the walk from n = 1 gives).
    void start_at(int first) {
        if (first != 1) anchor(first);
    }

    // Moves on to harmonic n (called with n = first + 1, first + 2, ... in order).
    void next(int n) {
        if ((n & 127) == 1) {
            anchor(n);
            return;
        }
        const Extended s = s_ * c1_ + c_ * s1_;
        c_ = c_ * c1_ - s_ * s1_;
        s_ = s;
        exact_at_quarter_turns(n);
    }

    Extended s() const { return s_; }
    Extended c() const { return c_; }

private:
    void anchor(int n) {
        const auto N = static_cast<Extended>(n);
        const Extended high = N * r_high_;  // exact
        sin_cos_of_turns((high - whole(high)) + N * r_low_, s_, c_);
        exact_at_quarter_turns(n);
    }
    // sin and cos of 2 pi x for |x| < 1 turn: x is brought into the nearest quarter turn first,
    // so that sincosl gets an angle of at most pi/4 and needs no reduction of its own.
    static void sin_cos_of_turns(Extended x, Extended& s, Extended& c) {
        const Extended quarters = whole(4 * x);  // x - quarters/4 in [-1/8, 1/8], exactly
        Extended s0 = 0, c0 = 1;
        sincosl(2 * pi_ext * (x - quarters / 4), &s0, &c0);
        switch (static_cast<std::int64_t>(quarters) & 3) {
        case 0: s = s0, c = c0; break;
        case 1: s = c0, c = -s0; break;
        case 2: s = -s0, c = -c0; break;
        default: s = -c0, c = s0; break;
        }
    }
    // Snaps (s, c) to the exact values when 4 n r is a whole number.
    void exact_at_quarter_turns(int n) {
        if (quarter_step_ == 0 || (n & (quarter_step_ - 1)) != 0) return;
        const Extended quarters = 4 * static_cast<Extended>(n) * r_;
        if (quarters != whole(quarters)) return;
        switch (static_cast<std::int64_t>(quarters) & 3) {  // two's complement: -1 & 3 is 3
        case 0: s_ = 0, c_ = 1; break;
        case 1: s_ = 1, c_ = 0; break;
        case 2: s_ = 0, c_ = -1; break;
        default: s_ = -1, c_ = 0; break;
        }
    }

    Extended r_, r_high_ = 0, r_low_ = 0;
    Extended s_ = 0, c_ = 1, s1_ = 0, c1_ = 1;
    int quarter_step_ = 1;  // the n that may land on a quarter turn are its multiples; 0: none
};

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

// 2 / (n pi) and 1 / n for n = 1 ... N: the divisions of the loop over n, made once a computation.
struct HarmonicFactors {
    std::vector<Extended> two_over_n_pi, inverse;
    explicit HarmonicFactors(int N) : two_over_n_pi(static_cast<std::size_t>(N) + 1), inverse(two_over_n_pi.size()) {
        for (int n = 1; n <= N; ++n) {
            two_over_n_pi[static_cast<std::size_t>(n)] = 2 / (static_cast<Extended>(n) * pi_ext);
            inverse[static_cast<std::size_t>(n)] = 1 / static_cast<Extended>(n);
        }
    }
};

const HarmonicFactors& window_factors() {
    static const HarmonicFactors factors(harmonic_count);
    return factors;
}

// The exact integrals of the straight piece from (t_p, U_p) to (t_q, U_q) for n = 0 ... N
// (N = a.size() - 1), then the zeroing of the running sums. The piece is integrated about its
// midpoint: in radians its centre is c = pi (t_p + t_q) and its half-width h = pi (t_q - t_p)
// (their sines and cosines are taken of the angles in turns, (t_p + t_q) / 2 and
// (t_q - t_p) / 2), the width taken from the two times themselves (never from the difference of
// two rounded angles), and with the mean value M = (U_p + U_q) / 2 and the half rise
// R = (U_q - U_p) / 2
//   (1/pi) int U(w) cos(nw) dw = 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   (1/pi) int U(w) sin(nw) dw = 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// and the piece's share of the mean value a0 is (t_q - t_p) M. No slope is formed and nothing
// cancels, so a piece of any positive width, down to one unit in the last place of t/T, counts
// with the full precision, and no piece can overflow.
void add_piece(std::span<Extended> a, std::span<Extended> b, const HarmonicFactors& f, Extended t_p, Extended t_q,
               Extended U_p, Extended U_q, int first = 0, int last = -1) {
    const int N = static_cast<int>(a.size()) - 1;
    if (last < 0) last = N;
    const Extended mean = (U_p + U_q) / 2, half_rise = (U_q - U_p) / 2;
    const Extended width = t_q - t_p;
    const Extended h = pi_ext * width;
    TurnedHarmonics centre((t_p + t_q) / 2);
    TurnedHarmonics half(width / 2);
    // 1/h is needed only where n h reaches the series limit; for narrower pieces (whose 1/h might
    // not even exist) the series serves every n.
    const bool direct_somewhere = std::fabs(h) * static_cast<Extended>(N) >= series_limit;
    const Extended inv_h = direct_somewhere ? 1 / h : 0;

    if (first == 0) a[0] = a[0] + width * mean;
    const int from = std::max(first, 1);
    centre.start_at(from);
    half.start_at(from);
    for (int n = from; n <= last; ++n) {
        if (n > from) {
            centre.next(n);
            half.next(n);
        }
        const auto k = static_cast<std::size_t>(n);
        const Extended x = static_cast<Extended>(n) * h;
        const Extended G =
            std::fabs(x) < series_limit ? rise_weight_series(x) : (half.s() - x * half.c()) * inv_h * f.inverse[k];
        a[k] = a[k] + f.two_over_n_pi[k] * (mean * centre.c() * half.s() - half_rise * centre.s() * G);
        b[k] = b[k] + f.two_over_n_pi[k] * (mean * centre.s() * half.s() + half_rise * centre.c() * G);
    }

    // Running sums below 1e-12 (strictly) are noise of sin(n pi) and the like: zeroed after every
    // piece, so later pieces add to an exact 0.
    if (first == 0 && std::fabs(a[0]) < zero_threshold) a[0] = 0;
    for (std::size_t k = static_cast<std::size_t>(from); k <= static_cast<std::size_t>(last); ++k) {
        if (std::fabs(a[k]) < zero_threshold) a[k] = 0;
        if (std::fabs(b[k]) < zero_threshold) b[k] = 0;
    }
}

// One piece over all harmonics. Every harmonic has its own running sums, zeroed on their own, so a
// long range is cut into blocks that start at anchored harmonics (1 + 128 k) and run on the
// machine's cores side by side: the values are those of one walk over the whole range, bit for
// bit, whatever the number of blocks.
void add_piece_everywhere(std::span<Extended> a, std::span<Extended> b, const HarmonicFactors& f, Extended t_p,
                          Extended t_q, Extended U_p, Extended U_q) {
    const int N = static_cast<int>(a.size()) - 1;
    constexpr int smallest_block = 4096;
    if (N < 2 * smallest_block) {
        add_piece(a, b, f, t_p, t_q, U_p, U_q);
        return;
    }
    static const int cores = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    const int blocks = std::min(cores, N / smallest_block);
    if (blocks <= 1) {
        add_piece(a, b, f, t_p, t_q, U_p, U_q);
        return;
    }
    // Block j covers [start_j, start_{j+1} - 1]; every start but the first is 1 + 128 k.
    std::vector<int> start(static_cast<std::size_t>(blocks) + 1);
    start[0] = 0;
    for (int j = 1; j < blocks; ++j) start[static_cast<std::size_t>(j)] = 1 + (N / blocks * j) / 128 * 128;
    start[static_cast<std::size_t>(blocks)] = N + 1;
    std::vector<std::thread> workers;
    for (int j = 1; j < blocks; ++j) {
        workers.emplace_back(add_piece, a, b, std::cref(f), t_p, t_q, U_p, U_q, start[static_cast<std::size_t>(j)],
                             start[static_cast<std::size_t>(j) + 1] - 1);
    }
    add_piece(a, b, f, t_p, t_q, U_p, U_q, 0, start[1] - 1);
    for (std::thread& w : workers) w.join();
}

void check_point(int i) {
    if (i < 0 || i >= point_count) throw std::out_of_range("point index " + std::to_string(i));
}

// The integrals over the entered part turned into the coefficients of the whole period: what the
// symmetry allows times the copies of the entered part in a period, the rest exactly 0.
void apply_symmetry(std::span<Extended> a, std::span<Extended> b, int mode) {
    const ModeInfo& m = mode_info(mode);
    if (m.copies == 1) return;
    const auto copies = static_cast<Extended>(m.copies);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const int n = static_cast<int>(k);
        a[k] = keeps(m.a_kept, n) ? a[k] * copies : 0.0L;
        if (n >= 1) b[k] = keeps(m.b_kept, n) ? b[k] * copies : 0.0L;
    }
}

// The walk over rows 0 ... last_point into a[0 ... N], b[0 ... N] (cleared first), then the
// mode's post-processing. A step between two rows of one time is a jump and adds nothing of its
// own; every such step is skipped, so three or more rows at one time integrate nothing between
// them either. Every other step has a width, however small, and is integrated. progress, when
// given, hears of every piece done and may stop the walk by returning false.
bool walk(const CalcState& state, std::span<Extended> a, std::span<Extended> b, const HarmonicFactors& f,
          const std::function<bool(int, int)>& progress) {
    const int last = state.last_point;
    if (last >= point_count) throw std::out_of_range("last_point " + std::to_string(last));
    mode_info(state.symm_mode);  // throws for a mode outside 0 ... 8, before anything changes
    std::fill(a.begin(), a.end(), 0.0L);
    std::fill(b.begin(), b.end(), 0.0L);
    for (int k = 0; k + 1 <= last; ++k) {
        if (state.t_T[k] == state.t_T[k + 1]) continue;
        add_piece_everywhere(a, b, f, state.t_T[k], state.t_T[k + 1], state.U_t[k], state.U_t[k + 1]);
        if (progress && !progress(k + 1, last)) return false;
    }
    apply_symmetry(a, b, state.symm_mode);
    return true;
}

}  // namespace

void add_segment(CoefficientStore& store, int p, int q) {
    check_point(p);
    check_point(q);
    add_piece(store.a_cos, store.b_sin, window_factors(), store.t_calc[p], store.t_calc[q], store.U_calc[p],
              store.U_calc[q]);
}

void compute_coefficients(const CalcState& state, CoefficientStore& store) {
    CoefficientStore fresh;
    walk(state, fresh.a_cos, fresh.b_sin, window_factors(), {});
    for (int i = 0; i <= state.last_point; ++i) {
        fresh.omega[i] = (state.t_T[i] * 2) * pi_ext;
        fresh.t_calc[i] = state.t_T[i];
        fresh.U_calc[i] = state.U_t[i];
    }
    store = fresh;
}

std::optional<HarmonicSeries> compute_harmonics(const CalcState& state, int N,
                                                const std::function<bool(int, int)>& progress) {
    if (N < harmonic_count || N > max_harmonics) throw std::out_of_range("harmonics " + std::to_string(N));
    HarmonicSeries series;
    series.a.assign(static_cast<std::size_t>(N) + 1, 0.0L);
    series.b.assign(series.a.size(), 0.0L);
    if (!walk(state, series.a, series.b, N == harmonic_count ? window_factors() : HarmonicFactors(N), progress))
        return std::nullopt;
    return series;
}

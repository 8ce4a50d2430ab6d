#include "fourier/coefficients.h"

#include <math.h>  // sincosl

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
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
        // zero bits, so n must be a multiple of 2^(60 - z), and 4 n r is then (n / 2^(60 - z)) odd,
        // its quarter of a turn counted in whole numbers; anything finer never meets a quarter
        // turn within a million harmonics.
        const Extended scaled = r_ * 0x1p62L;  // exact, |scaled| <= 2^61
        if (scaled == 0) {
            quarter_step_ = 1, quarter_odd_ = 0;
        } else if (scaled == whole(scaled)) {
            const auto m = static_cast<std::int64_t>(scaled);
            const int z = std::countr_zero(static_cast<std::uint64_t>(m));
            quarter_odd_ = m >> z;
            if (z >= 60) {
                quarter_step_ = 1, quarter_odd_ *= std::int64_t{1} << (z - 60);
            } else if (60 - z < 30) {
                quarter_step_ = 1 << (60 - z), quarter_shift_ = 60 - z;
            } else {
                quarter_step_ = 0;
            }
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
        at_ = first;
    }

    // The values of harmonics from ... to, handed to put(i, s, c) with i = n - from: from is the
    // harmonic it stands at or the one after, and from ... to lie within one anchored stretch of
    // 128 (anchored at its first harmonic) or continue one. Turned in local variables, so the
    // values stay in the processor's registers from step to step.
    template <class Put>
    void fill(int from, int to, Put&& put) {
        if (from != at_) step_to(from);
        Extended sn = s_, cn = c_;
        put(std::size_t{0}, sn, cn);
        std::size_t i = 1;
        if (quarter_step_ == 1) {  // every harmonic lands on a quarter turn: nothing to turn
            for (int n = from + 1; n <= to; ++n, ++i) {
                exact_values(n, sn, cn);
                put(i, sn, cn);
            }
        } else if (quarter_step_ == 0) {
            const Extended s1 = s1_, c1 = c1_;
            for (int n = from + 1; n <= to; ++n, ++i) {
                const Extended next_s = sn * c1 + cn * s1;
                cn = cn * c1 - sn * s1;
                sn = next_s;
                put(i, sn, cn);
            }
        } else {
            const Extended s1 = s1_, c1 = c1_;
            for (int n = from + 1; n <= to; ++n, ++i) {
                const Extended next_s = sn * c1 + cn * s1;
                cn = cn * c1 - sn * s1;
                sn = next_s;
                if ((n & (quarter_step_ - 1)) == 0) exact_values(n, sn, cn);
                put(i, sn, cn);
            }
        }
        s_ = sn, c_ = cn, at_ = to;
    }

    // Every harmonic lands on a quarter turn (the values repeat with n modulo 4).
    bool exact_everywhere() const { return quarter_step_ == 1; }

private:
    // One step on to harmonic n = at_ + 1, or an anchor when n starts a stretch of 128.
    void step_to(int n) {
        if ((n & 127) == 1) {
            anchor(n);
        } else {
            const Extended next_s = s_ * c1_ + c_ * s1_;
            c_ = c_ * c1_ - s_ * s1_;
            s_ = next_s;
            exact_at_quarter_turns(n);
        }
        at_ = n;
    }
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
        exact_values(n, s_, c_);
    }
    // The exact values at a harmonic n with 4 n r whole.
    void exact_values(int n, Extended& s, Extended& c) const {
        switch (((static_cast<std::int64_t>(n) >> quarter_shift_) * quarter_odd_) & 3) {  // -1 & 3 is 3
        case 0: s = 0, c = 1; break;
        case 1: s = 1, c = 0; break;
        case 2: s = 0, c = -1; break;
        default: s = -1, c = 0; break;
        }
    }

    Extended r_, r_high_ = 0, r_low_ = 0;
    Extended s_ = 0, c_ = 1, s1_ = 0, c1_ = 1;
    int quarter_step_ = 1;   // the n that may land on a quarter turn are its multiples; 0: none
    int quarter_shift_ = 0;  // 4 n r = (n >> quarter_shift_) quarter_odd_ at those n
    std::int64_t quarter_odd_ = 0;
    int at_ = 1;  // the harmonic whose values s_, c_ hold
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

// The window's harmonics n = 1 ... 20 and the mean value a0 of one straight piece from
// (t_p, U_p) to (t_q, U_q), then the zeroing of the running sums. The piece is integrated about
// its midpoint: in radians its centre is c = pi (t_p + t_q) and its half-width h = pi (t_q - t_p)
// (their sines and cosines are taken of the angles in turns, (t_p + t_q) / 2 and
// (t_q - t_p) / 2), the width taken from the two times themselves (never from the difference of
// two rounded angles), and with the mean value M = (U_p + U_q) / 2 and the half rise
// R = (U_q - U_p) / 2
//   (1/pi) int U(w) cos(nw) dw = 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   (1/pi) int U(w) sin(nw) dw = 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// and the piece's share of the mean value a0 is (t_q - t_p) M. No slope is formed and nothing
// cancels, so a piece of any positive width, down to one unit in the last place of t/T, counts
// with the full precision, and no piece can overflow.
void add_piece(std::span<Extended> a, std::span<Extended> b, Extended t_p, Extended t_q, Extended U_p, Extended U_q) {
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
    std::array<Extended, harmonic_count> cs{}, cc{}, hs{}, hc{};  // element n - 1 for harmonic n
    TurnedHarmonics(width / 2).fill(1, harmonic_count,
                                    [&](std::size_t i, Extended s, Extended c) { hs[i] = s, hc[i] = c; });
    TurnedHarmonics((t_p + t_q) / 2).fill(1, harmonic_count, [&](std::size_t i, Extended s, Extended c) {
        cs[i] = s, cc[i] = c;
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

// An 80-bit number as the sum of two doubles, its leading 53 bits and the rest: exact (the rest
// has at most 12 bits) for every value above 2^-958 in magnitude, and below that off by less than
// 1e-320, far under any unit in the last place that counts. Two doubles are written and read at
// a fraction of the cost of one 80-bit number, which is what the long loops spend most time on.
struct Split {
    double high = 0, low = 0;
    Split() = default;
    explicit Split(Extended x) : high(static_cast<double>(x)), low(static_cast<double>(x - high)) {}
    Extended value() const { return static_cast<Extended>(high) + low; }
};

// The pieces of one computation, made once: the rows' times (rows of one time share their
// harmonics) and what each piece with a width adds.
struct Piece {
    int p = 0, q = 0;              // its rows' times, as indices into the table of times
    Split U_p, U_q;                // its values at the two ends
    Extended width = 0, mean = 0;  // t_q - t_p and (U_p + U_q) / 2
    Extended centre = 0, h = 0;    // (t_p + t_q) / 2 in turns, pi (t_q - t_p) in radians
    Extended half_rise = 0;        // (U_q - U_p) / 2
    Split slope;                   // where the piece is ever wide: (U_q - U_p) / width
    int first_wide = 0;            // the first harmonic n with |n h| >= the series limit
};

struct Pieces {
    std::vector<Extended> times;  // the distinct times of the pieces' ends, in turns
    std::vector<Piece> pieces;
};

// The first n >= 1 with |n h| >= limit (N + 1 when there is none up to N), found by the very
// product the walk would form, so the two never disagree.
int first_wide_harmonic(Extended h, int N) {
    const auto wide = [h](int n) { return std::fabs(static_cast<Extended>(n) * h) >= series_limit; };
    if (!wide(N)) return N + 1;
    const Extended guess = std::ceil(series_limit / std::fabs(h));
    int n = guess < 1 ? 1 : static_cast<int>(std::min<Extended>(guess, static_cast<Extended>(N)));
    while (n > 1 && wide(n - 1)) --n;
    while (!wide(n)) ++n;
    return n;
}

Pieces pieces_of(std::span<const Extended> t, std::span<const Extended> U, int N) {
    Pieces out;
    const auto time_index = [&out](Extended time) {
        const auto found = std::find(out.times.begin(), out.times.end(), time);
        if (found != out.times.end()) return static_cast<int>(found - out.times.begin());
        out.times.push_back(time);
        return static_cast<int>(out.times.size()) - 1;
    };
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k] == t[k + 1]) continue;  // a jump: no width, nothing of its own
        Piece piece;
        piece.p = time_index(t[k]);
        piece.q = time_index(t[k + 1]);
        piece.U_p = Split(U[k]);
        piece.U_q = Split(U[k + 1]);
        piece.width = t[k + 1] - t[k];
        piece.mean = (U[k] + U[k + 1]) / 2;
        piece.half_rise = (U[k + 1] - U[k]) / 2;
        piece.centre = (t[k] + t[k + 1]) / 2;
        piece.h = pi_ext * piece.width;
        piece.first_wide = first_wide_harmonic(piece.h, N);
        // Only a piece that is wide at some n <= N forms its slope: it is at least about
        // 1 / (2 pi N) wide then, so the slope is finite.
        if (piece.first_wide <= N) piece.slope = Split((U[k + 1] - U[k]) / piece.width);
        out.pieces.push_back(piece);
    }
    return out;
}

// The sines and cosines of a stretch of harmonics, one row per time (or per narrow piece), each
// value split as above.
constexpr int stretch = 64;  // divides the 128 harmonics between two anchors
struct Stretch {
    std::array<Split, stretch> s, c;
    void put(std::size_t i, Extended sine, Extended cosine) { s[i] = Split(sine), c[i] = Split(cosine); }
};

// The running sums of harmonics first ... last (first > 20), piece after piece in the table's
// order, each zeroed after every piece when below 1e-12 (strictly): noise of sin(n pi) and the
// like, so later pieces add to an exact 0. Every harmonic has its own running sums, so any range
// starting at an anchored harmonic (21, the first beyond the window's, or 1 + 128 k) gives the
// values of one walk over all of them, bit for bit. With t_p, t_q in turns, omega = 2 pi n,
// S = sin(omega t), C = cos(omega t):
//
// A piece that is wide at n (n h >= 1/2, h = pi (t_q - t_p)) is integrated from its ends:
//   2 int U cos(omega t) dt = [U S] / (pi n) + s [C] / (2 pi^2 n^2),
//   2 int U sin(omega t) dt = s [S] / (2 pi^2 n^2) - [U C] / (pi n),
// [.] the difference of the values at t_q and t_p, s the slope (U_q - U_p) / (t_q - t_p). The
// slope's terms are at most 1 / (2 n h) <= 1 times the piece's own share, so nothing cancels
// beyond a unit or two, and the rows of one time share their sines and cosines.
//
// A piece that is narrow at n is integrated about its midpoint: centre c = pi (t_p + t_q),
// mean value M = (U_p + U_q) / 2, half rise R = (U_q - U_p) / 2,
//   2 int U cos(omega t) dt = 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   2 int U sin(omega t) dt = 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// G(x) = (sin x - x cos x) / x by its series. No slope is formed there, so a piece of any
// positive width, down to one unit in the last place of t/T, counts with the full precision, and
// no piece can overflow.
void add_harmonics(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first, int last) {
    if (all.pieces.empty()) return;
    std::vector<TurnedHarmonics> at;  // the harmonics of each distinct time
    at.reserve(all.times.size());
    for (const Extended time : all.times) {
        at.emplace_back(time);
        at.back().start_at(first);
    }
    // The centre and half-width harmonics of the pieces that are narrow somewhere in the range.
    std::vector<std::optional<TurnedHarmonics>> centre(all.pieces.size()), half(all.pieces.size());
    for (std::size_t j = 0; j < all.pieces.size(); ++j) {
        if (all.pieces[j].first_wide <= first) continue;
        centre[j].emplace(all.pieces[j].centre);
        half[j].emplace(all.pieces[j].width / 2);
        centre[j]->start_at(first);
        half[j]->start_at(first);
    }
    // Left uninitialised: every value is written by fill before it is read.
    const std::unique_ptr<Stretch[]> values(new Stretch[at.size() + 2 * all.pieces.size()]);
    Stretch* const time_values = values.get();
    Stretch* const centre_values = time_values + at.size();
    Stretch* const half_values = centre_values + all.pieces.size();

    // Stretches end where an anchored stretch of 128 ends or halfway through it, so every one
    // after the first starts at 1 + 64 k, like the first (21 or 1 + 128 k) at 1 modulo 4.
    for (int from = first; from <= last;) {
        const int to = std::min(last, ((from - 1) / stretch + 1) * stretch);
        for (std::size_t g = 0; g < at.size(); ++g) {
            const auto put = [&v = time_values[g]](std::size_t i, Extended s, Extended c) { v.put(i, s, c); };
            if (!at[g].exact_everywhere()) {
                at[g].fill(from, to, put);
            } else if (from == first) {
                // A time at quarter turns repeats every 4 harmonics: one whole stretch, filled
                // once, serves every stretch of the range.
                at[g].fill(from, from + stretch - 1, put);
            } else if ((from - first) % 4 != 0) {
                at[g].fill(from, to, put);
            }
        }
        for (std::size_t j = 0; j < all.pieces.size(); ++j) {
            const int narrow_to = std::min(to, all.pieces[j].first_wide - 1);
            if (narrow_to < from) continue;
            centre[j]->fill(from, narrow_to,
                            [&v = centre_values[j]](std::size_t i, Extended s, Extended c) { v.put(i, s, c); });
            half[j]->fill(from, narrow_to,
                          [&v = half_values[j]](std::size_t i, Extended s, Extended c) { v.put(i, s, c); });
        }

        for (int n = from; n <= to; ++n) {
            const auto i = static_cast<std::size_t>(n - from);
            const auto k = static_cast<std::size_t>(n);
            const Extended one_over_n_pi = 1 / (static_cast<Extended>(n) * pi_ext);
            const Extended slope_factor = one_over_n_pi * one_over_n_pi / 2;
            // The cosine sums first, then the sine sums: each running sum stays in a register.
            Extended A = a[k];
            for (std::size_t j = 0; j < all.pieces.size(); ++j) {
                const Piece& piece = all.pieces[j];
                if (n >= piece.first_wide) {
                    const Stretch& p = time_values[static_cast<std::size_t>(piece.p)];
                    const Stretch& q = time_values[static_cast<std::size_t>(piece.q)];
                    A = A + (one_over_n_pi * (piece.U_q.value() * q.s[i].value() - piece.U_p.value() * p.s[i].value()) +
                             piece.slope.value() * slope_factor * (q.c[i].value() - p.c[i].value()));
                } else {
                    const Extended G = rise_weight_series(static_cast<Extended>(n) * piece.h);
                    A = A + 2 * one_over_n_pi *
                                (piece.mean * centre_values[j].c[i].value() * half_values[j].s[i].value() -
                                 piece.half_rise * centre_values[j].s[i].value() * G);
                }
                if (std::fabs(A) < zero_threshold) A = 0;
            }
            a[k] = A;
            Extended B = b[k];
            for (std::size_t j = 0; j < all.pieces.size(); ++j) {
                const Piece& piece = all.pieces[j];
                if (n >= piece.first_wide) {
                    const Stretch& p = time_values[static_cast<std::size_t>(piece.p)];
                    const Stretch& q = time_values[static_cast<std::size_t>(piece.q)];
                    B = B + (piece.slope.value() * slope_factor * (q.s[i].value() - p.s[i].value()) -
                             one_over_n_pi * (piece.U_q.value() * q.c[i].value() - piece.U_p.value() * p.c[i].value()));
                } else {
                    const Extended G = rise_weight_series(static_cast<Extended>(n) * piece.h);
                    B = B + 2 * one_over_n_pi *
                                (piece.mean * centre_values[j].s[i].value() * half_values[j].s[i].value() +
                                 piece.half_rise * centre_values[j].c[i].value() * G);
                }
                if (std::fabs(B) < zero_threshold) B = 0;
            }
            b[k] = B;
        }
        from = to + 1;
    }
}

// Harmonics first ... last, cut into blocks that start at anchored harmonics (1 + 128 k) and run
// on the machine's cores side by side: the values are those of one walk, bit for bit, whatever
// the number of blocks.
void add_harmonics_on_cores(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first, int last) {
    constexpr int smallest_block = 4096;
    static const int cores = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    const int count = last - first + 1;
    const int blocks = std::min(cores, count / smallest_block);
    if (blocks <= 1) {
        add_harmonics(a, b, all, first, last);
        return;
    }
    // Block j covers [start_j, start_{j+1} - 1]; every start but the first is 1 + 128 k.
    std::vector<int> start(static_cast<std::size_t>(blocks) + 1);
    start[0] = first;
    for (int j = 1; j < blocks; ++j)
        start[static_cast<std::size_t>(j)] = 1 + (first - 1 + count / blocks * j) / 128 * 128;
    start[static_cast<std::size_t>(blocks)] = last + 1;
    std::vector<std::thread> workers;
    for (int j = 1; j < blocks; ++j) {
        workers.emplace_back(add_harmonics, a, b, std::cref(all), start[static_cast<std::size_t>(j)],
                             start[static_cast<std::size_t>(j) + 1] - 1);
    }
    add_harmonics(a, b, all, first, start[1] - 1);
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

// Harmonics are computed and reported in ranges of this many (each split over the cores).
constexpr int progress_range = 1 << 16;

// The walk over rows 0 ... last_point into a[0 ... N], b[0 ... N] (which come all zeros), then the
// mode's post-processing. A step between two rows of one time is a jump and adds nothing of its
// own; every such step is skipped, so three or more rows at one time integrate nothing between
// them either. Every other step has a width, however small, and is integrated. progress, when
// given, hears of the harmonics done and may stop the walk by returning false.
bool walk(const CalcState& state, std::span<Extended> a, std::span<Extended> b,
          const std::function<bool(int, int)>& progress) {
    const int last = state.last_point;
    if (last >= point_count) throw std::out_of_range("last_point " + std::to_string(last));
    mode_info(state.symm_mode);  // throws for a mode outside 0 ... 8, before anything changes
    const int N = static_cast<int>(a.size()) - 1;
    for (int k = 0; k + 1 <= last; ++k) {
        if (state.t_T[k] == state.t_T[k + 1]) continue;
        add_piece(a.first(harmonic_count + 1), b.first(harmonic_count + 1), state.t_T[k], state.t_T[k + 1],
                  state.U_t[k], state.U_t[k + 1]);
    }
    if (N > harmonic_count) {
        const auto rows = static_cast<std::size_t>(std::max(last + 1, 0));
        const Pieces all = pieces_of(std::span(state.t_T).first(rows), std::span(state.U_t).first(rows), N);
        // Ranges end at multiples of progress_range, so every later one starts at an anchor.
        for (int first = harmonic_count + 1; first <= N;) {
            const int to = std::min(N, (first - 1) / progress_range * progress_range + progress_range);
            add_harmonics_on_cores(a, b, all, first, to);
            if (progress && !progress(to, N)) return false;
            first = to + 1;
        }
    }
    apply_symmetry(a, b, state.symm_mode);
    return true;
}

}  // namespace

void add_segment(CoefficientStore& store, int p, int q) {
    check_point(p);
    check_point(q);
    add_piece(store.a_cos, store.b_sin, store.t_calc[p], store.t_calc[q], store.U_calc[p], store.U_calc[q]);
}

void compute_coefficients(const CalcState& state, CoefficientStore& store) {
    CoefficientStore fresh;
    walk(state, fresh.a_cos, fresh.b_sin, {});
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
    if (!walk(state, series.a, series.b, progress)) return std::nullopt;
    return series;
}

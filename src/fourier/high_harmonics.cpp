// The harmonics beyond the window's 20, up to max_harmonics: harmonic after harmonic in stretches
// of 64, every harmonic with its own running sums over all pieces, so that any range of harmonics
// can be computed apart from the others (and the ranges side by side on the machine's cores). Up
// to 4096 in 80 bits; beyond, where the pieces' values allow (double_start), with the terms and
// sums in double, 64 harmonics side by side.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"

namespace {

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
    int double_from = 0;  // the first harmonic whose terms are formed in double (see double_start)
};

// Up to harmonic 4096 every term is formed in 80 bits. Beyond, the terms of the pieces are formed
// in double, 64 harmonics side by side, where that is safe for the values and for the zeroing
// alike. A piece's term at n is at most 3 (|U_p| + |U_q|) / (n pi); in double it is off by some
// 24 units of 2^-53 of that bound, and each running sum gains a rounding per piece, so a sum is
// off by less than 2^-53 * 96 S / (n pi), S the sum of |U_p| + |U_q| over the pieces. The double
// terms start where that is below 1e-15, a thousandth of the zeroing threshold, so a sum that is
// 0 in theory still comes out below it and is zeroed as in 80 bits (values near the entry limit
// never get there), and only from 4097 on, where it is below 1e-18 S. The start depends on the
// pieces alone, never on the order or the blocks, and is an anchored harmonic (1 + 128 k).
constexpr int eighty_bit_to = 4096;
constexpr int no_double = std::numeric_limits<int>::max() / 2;
int double_start(const std::vector<Piece>& pieces) {
    Extended S = 0;
    for (const Piece& piece : pieces) S += std::fabs(piece.U_p.value()) + std::fabs(piece.U_q.value());
    const Extended from = 96 * 0x1p-53L * S / (pi_ext * 1e-15L);
    if (!(from <= static_cast<Extended>(max_harmonics))) return no_double;
    const int n = std::max(eighty_bit_to + 1, static_cast<int>(std::ceil(from)));
    return 1 + (n + 126) / 128 * 128;  // the first anchored harmonic from n on
}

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
    out.double_from = double_start(out.pieces);
    return out;
}

// The sines and cosines of a stretch of harmonics, one row per time (or per narrow piece), each
// value split as above.
constexpr int stretch = 64;  // divides the 128 harmonics between two anchors
struct Stretch {
    std::array<Split, stretch> s, c;
    void put(std::size_t i, Extended sine, Extended cosine) { s[i] = Split(sine), c[i] = Split(cosine); }
};

// The centre and half-width harmonics of the pieces that are narrow somewhere from harmonic first
// on, standing at first; none for a piece wide throughout.
struct NarrowHarmonics {
    std::vector<std::optional<TurnedHarmonics>> centre, half;
};

NarrowHarmonics narrow_harmonics(const Pieces& all, int first) {
    NarrowHarmonics h{std::vector<std::optional<TurnedHarmonics>>(all.pieces.size()),
                      std::vector<std::optional<TurnedHarmonics>>(all.pieces.size())};
    for (std::size_t j = 0; j < all.pieces.size(); ++j) {
        if (all.pieces[j].first_wide <= first) continue;
        h.centre[j].emplace(all.pieces[j].centre);
        h.half[j].emplace(all.pieces[j].width / 2);
        h.centre[j]->start_at(first);
        h.half[j]->start_at(first);
    }
    return h;
}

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
// A piece that is narrow at n is integrated about its midpoint, as every piece is at the window's
// harmonics (fourier/piece_integrals.h), G(nh) by its series.
void add_harmonics_80(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first, int last) {
    if (all.pieces.empty() || last < first) return;
    std::vector<TurnedHarmonics> at;  // the harmonics of each distinct time
    at.reserve(all.times.size());
    for (const Extended time : all.times) {
        at.emplace_back(time);
        at.back().start_at(first);
    }
    // The centre and half-width harmonics of the pieces that are narrow somewhere in the range.
    auto [centre, half] = narrow_harmonics(all, first);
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

// ---- the terms in double ----------------------------------------------------------------------

// The loops over the 64 harmonics of a stretch are built twice on x86-64, for the baseline's
// 16-byte vectors and for AVX2's 32-byte ones, the processor choosing at start-up. Without FMA
// (which AVX2 does not bring along) every operation rounds as in the baseline: both give the
// same bits.
#if defined(__x86_64__) && defined(__GNUC__)
#define STRETCH_CLONES __attribute__((target_clones("avx2", "default")))
#define STRETCH_INLINE __attribute__((always_inline))
#else
#define STRETCH_CLONES
#define STRETCH_INLINE
#endif

constexpr int lanes = 64;  // harmonics 64 m + 1 ... 64 m + 64 side by side
using Lanes = std::array<double, lanes>;

// |x| < zero_threshold for a double x, exactly as the 80-bit comparison: the threshold is no
// double, so x is below it exactly when x is below the next double above it.
const double zero_threshold_double = [] {
    const auto d = static_cast<double>(zero_threshold);
    return static_cast<Extended>(d) < zero_threshold ? std::nextafter(d, 1.0) : d;
}();

// The sines and cosines of one time at harmonics 64 m + 1 ... 64 m + 64, as the product of the
// harmonic 64 m (harmonic m of 64 times the time, walked in 80 bits with its anchors every 128 m,
// from the anchor at or below the first m asked for) and the 80-bit harmonics 1 ... 64 of the time
// rounded to doubles: every value comes from one complex product of two rounded factors, a few
// units of 2^-53 off, and is the same whatever harmonic the walk started from. Where the time
// meets quarter turns both factors are exact, and so is the product.
class StretchHarmonics {
public:
    explicit StretchHarmonics(Extended time) : stretch_(64 * time) {  // 64 * time is exact
        TurnedHarmonics(time).fill(1, lanes, [this](std::size_t k, Extended s, Extended c) {
            s_[k] = static_cast<double>(s), c_[k] = static_cast<double>(c);
        });
    }

    // The values at harmonics 64 m + 1 ... 64 m + 64 (m >= 1, each call one more than the last),
    // built into the caller's loops.
    STRETCH_INLINE void fill(int m, Lanes& s, Lanes& c) {
        if (m_ == 0) {
            const int anchor = 1 + (m - 1) / 128 * 128;
            stretch_.start_at(anchor);
            if (anchor < m) stretch_.fill(anchor, m - 1, [](std::size_t, Extended, Extended) {});
        }
        Extended s_m = 0, c_m = 1;
        stretch_.fill(m, m, [&](std::size_t, Extended sine, Extended cosine) { s_m = sine, c_m = cosine; });
        m_ = m;
        const auto sa = static_cast<double>(s_m), ca = static_cast<double>(c_m);
        for (std::size_t k = 0; k < lanes; ++k) {
            s[k] = sa * c_[k] + ca * s_[k];
            c[k] = ca * c_[k] - sa * s_[k];
        }
    }

private:
    TurnedHarmonics stretch_;
    Lanes s_{}, c_{};  // harmonics 1 ... 64 of the time
    int m_ = 0;
};

// What a time's sines and cosines are multiplied by in the pieces' end terms: S / (n pi),
// C / (n pi), S / (2 pi^2 n^2), C / (2 pi^2 n^2).
struct TimeLanes {
    Lanes s_inv, c_inv, s_slope, c_slope;
};

// The running sums of harmonics first ... last, all from the pieces' double_from on, as
// add_harmonics_80 forms them, piece after piece with the same zeroing, but with the terms and sums
// in double: a piece wide at n from its ends, 64 harmonics at once, a piece narrow at n about its
// midpoint in 80 bits as above, rounded to double. first is anchored (1 + 128 k).
STRETCH_CLONES void add_harmonics_double(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first,
                                         int last) {
    if (all.pieces.empty() || last < first) return;
    std::vector<StretchHarmonics> at;
    at.reserve(all.times.size());
    for (const Extended time : all.times) at.emplace_back(time);
    auto [centre, half] = narrow_harmonics(all, first);
    struct PieceFactors {
        double U_p, U_q, slope;
    };
    std::vector<PieceFactors> factors;
    for (const Piece& piece : all.pieces)
        factors.push_back({static_cast<double>(piece.U_p.value()), static_cast<double>(piece.U_q.value()),
                           static_cast<double>(piece.slope.value())});
    std::vector<TimeLanes> times(all.times.size());
    Stretch centre_values, half_values;
    const double pi_double = static_cast<double>(pi_ext);
    const double threshold = zero_threshold_double;

    for (int m = (first - 1) / lanes; m * lanes + 1 <= last; ++m) {
        const int base = m * lanes + 1;  // the harmonic of lane 0
        const int lo = std::max(first, base), hi = std::min(last, base + lanes - 1);
        Lanes inv, slope_factor;
        for (std::size_t i = 0; i < lanes; ++i) {
            inv[i] = 1 / (static_cast<double>(base + static_cast<int>(i)) * pi_double);
            slope_factor[i] = inv[i] * inv[i] / 2;
        }
        for (std::size_t g = 0; g < at.size(); ++g) {
            Lanes s, c;
            at[g].fill(m, s, c);
            TimeLanes& v = times[g];
            for (std::size_t i = 0; i < lanes; ++i) {
                v.s_inv[i] = s[i] * inv[i];
                v.c_inv[i] = c[i] * inv[i];
                v.s_slope[i] = s[i] * slope_factor[i];
                v.c_slope[i] = c[i] * slope_factor[i];
            }
        }
        // The running sums start from the values there (zero beyond the window's harmonics);
        // lanes outside first ... last run along and are dropped.
        Lanes A{}, B{};
        for (int n = lo; n <= hi; ++n) {
            A[static_cast<std::size_t>(n - base)] = static_cast<double>(a[static_cast<std::size_t>(n)]);
            B[static_cast<std::size_t>(n - base)] = static_cast<double>(b[static_cast<std::size_t>(n)]);
        }
        for (std::size_t j = 0; j < all.pieces.size(); ++j) {
            const Piece& piece = all.pieces[j];
            const TimeLanes& p = times[static_cast<std::size_t>(piece.p)];
            const TimeLanes& q = times[static_cast<std::size_t>(piece.q)];
            const PieceFactors f = factors[j];
            const auto wide_a = [&](std::size_t i) {
                return (f.U_q * q.s_inv[i] - f.U_p * p.s_inv[i]) + f.slope * (q.c_slope[i] - p.c_slope[i]);
            };
            const auto wide_b = [&](std::size_t i) {
                return f.slope * (q.s_slope[i] - p.s_slope[i]) - (f.U_q * q.c_inv[i] - f.U_p * p.c_inv[i]);
            };
            const auto add = [&](std::size_t i, double ta, double tb) {
                const double x = A[i] + ta, y = B[i] + tb;
                A[i] = std::fabs(x) < threshold ? 0.0 : x;
                B[i] = std::fabs(y) < threshold ? 0.0 : y;
            };
            const int narrow_to = std::min(hi, piece.first_wide - 1);
            if (narrow_to < lo) {  // wide at every harmonic here: its terms go straight into the sums
                for (std::size_t i = 0; i < lanes; ++i) add(i, wide_a(i), wide_b(i));
                continue;
            }
            Lanes ta, tb;
            for (std::size_t i = 0; i < lanes; ++i) ta[i] = wide_a(i), tb[i] = wide_b(i);
            {  // narrow at lo ... narrow_to: about its midpoint, in 80 bits
                centre[j]->fill(lo, narrow_to,
                                [&](std::size_t i, Extended s, Extended c) { centre_values.put(i, s, c); });
                half[j]->fill(lo, narrow_to, [&](std::size_t i, Extended s, Extended c) { half_values.put(i, s, c); });
                for (int n = lo; n <= narrow_to; ++n) {
                    const auto i = static_cast<std::size_t>(n - lo);
                    const Extended two_over_n_pi = 2 / (static_cast<Extended>(n) * pi_ext);
                    const Extended G = rise_weight_series(static_cast<Extended>(n) * piece.h);
                    const Extended cc = centre_values.c[i].value(), cs = centre_values.s[i].value();
                    const Extended hs = half_values.s[i].value();
                    ta[static_cast<std::size_t>(n - base)] =
                        static_cast<double>(two_over_n_pi * (piece.mean * cc * hs - piece.half_rise * cs * G));
                    tb[static_cast<std::size_t>(n - base)] =
                        static_cast<double>(two_over_n_pi * (piece.mean * cs * hs + piece.half_rise * cc * G));
                }
            }
            for (std::size_t i = 0; i < lanes; ++i) add(i, ta[i], tb[i]);
        }
        for (int n = lo; n <= hi; ++n) {
            a[static_cast<std::size_t>(n)] = A[static_cast<std::size_t>(n - base)];
            b[static_cast<std::size_t>(n)] = B[static_cast<std::size_t>(n - base)];
        }
    }
}

// Harmonics first ... last: the 80-bit walk below the pieces' double_from, the double one from
// there on.
void add_harmonics(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first, int last) {
    add_harmonics_80(a, b, all, first, std::min(last, all.double_from - 1));
    add_harmonics_double(a, b, all, std::max(first, all.double_from), last);
}

// Harmonics first ... last, cut into blocks that start at anchored harmonics (1 + 128 k) and run
// side by side on `threads` cores: the values are those of one walk, bit for bit, whatever the
// number of blocks. The blocks share the work, not the harmonics, evenly: an 80-bit harmonic
// costs about as much as eighty_bit_cost in double.
void add_harmonics_on_cores(std::span<Extended> a, std::span<Extended> b, const Pieces& all, int first, int last,
                            int threads) {
    constexpr int smallest_block = 4096;
    constexpr long eighty_bit_cost = 8;
    const int count = last - first + 1;
    const int blocks = std::min(threads, count / smallest_block);
    if (blocks <= 1) {
        add_harmonics(a, b, all, first, last);
        return;
    }
    // The work up to harmonic n, and block j's start where the work reaches j / blocks of all.
    const auto work_to = [&](int n) {
        const long eighty = std::max(0, std::min(n, all.double_from - 1) - first + 1);
        return eighty_bit_cost * eighty + std::max(0, n - std::max(first, all.double_from) + 1);
    };
    const long total = work_to(last);
    std::vector<int> start{first};  // block j covers start[j] ... start[j + 1] - 1
    for (int j = 1; j < blocks; ++j) {
        int n = first;  // the first n whose work reaches j / blocks of all, found by halving
        for (int top = last; n < top;) {
            const int mid = n + (top - n) / 2;
            if (work_to(mid) * blocks >= total * j)
                top = mid;
            else
                n = mid + 1;
        }
        const int anchored = 1 + (n - 1) / 128 * 128;
        if (anchored > start.back()) start.push_back(anchored);
    }
    start.push_back(last + 1);
    std::vector<std::thread> workers;
    for (std::size_t j = 1; j + 1 < start.size(); ++j)
        workers.emplace_back(add_harmonics, a, b, std::cref(all), start[j], start[j + 1] - 1);
    add_harmonics(a, b, all, first, start[1] - 1);
    for (std::thread& w : workers) w.join();
}
// Harmonics are computed and reported in ranges of this many (each split over the cores).
constexpr int progress_range = 1 << 16;

}  // namespace

bool add_high_harmonics(std::span<Extended> a, std::span<Extended> b, std::span<const Extended> t,
                        std::span<const Extended> U, const std::function<bool(int, int)>& progress, int threads) {
    static const int cores = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    if (threads <= 0) threads = cores;
    const int N = static_cast<int>(a.size()) - 1;
    const Pieces all = pieces_of(t, U, N);
    // Ranges end at multiples of progress_range, so every later one starts at an anchor.
    for (int first = harmonic_count + 1; first <= N;) {
        const int to = std::min(N, (first - 1) / progress_range * progress_range + progress_range);
        add_harmonics_on_cores(a, b, all, first, to, threads);
        if (progress && !progress(to, N)) return false;
        first = to + 1;
    }
    return true;
}

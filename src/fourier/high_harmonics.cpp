// The harmonics beyond the window's 20, up to max_harmonics: harmonic after harmonic in stretches
// of 64, every harmonic with its own running sums over all pieces, so that any range of harmonics
// can be computed apart from the others (and the ranges side by side on the machine's cores).
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "fourier/coefficients.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"

namespace {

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
// A piece that is narrow at n is integrated about its midpoint, as every piece is at the window's
// harmonics (fourier/piece_integrals.h), G(nh) by its series.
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
// Harmonics are computed and reported in ranges of this many (each split over the cores).
constexpr int progress_range = 1 << 16;

}  // namespace

bool add_high_harmonics(std::span<Extended> a, std::span<Extended> b, std::span<const Extended> t,
                        std::span<const Extended> U, const std::function<bool(int, int)>& progress) {
    const int N = static_cast<int>(a.size()) - 1;
    const Pieces all = pieces_of(t, U, N);
    // Ranges end at multiples of progress_range, so every later one starts at an anchor.
    for (int first = harmonic_count + 1; first <= N;) {
        const int to = std::min(N, (first - 1) / progress_range * progress_range + progress_range);
        add_harmonics_on_cores(a, b, all, first, to);
        if (progress && !progress(to, N)) return false;
        first = to + 1;
    }
    return true;
}
